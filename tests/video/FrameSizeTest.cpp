#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ContainerBytes.h"
#include "video/FrameSize.h"
#include "video/MemoryByteSource.h"

namespace orvitel::testing {
namespace {

constexpr uint32_t kSegmentId = 0x18538067;
constexpr uint32_t kTracksId = 0x1654AE6B;
constexpr uint32_t kTrackEntryId = 0xAE;
constexpr uint32_t kTrackTypeId = 0x83;
constexpr uint32_t kVideoId = 0xE0;

// The main header as writers fill it: the size at 32 and 36 of its 56 bytes.
std::string AviWithSize(uint32_t width, uint32_t height, size_t headerSize = 56) {
  std::string avih(headerSize, '\0');
  if (headerSize >= 40) avih = Patched(avih, 32, Le32(width) + Le32(height));
  return AviFile(RiffList("hdrl", RiffChunk("avih", avih) + AviStreamList("vids", 1, 25, 50)));
}

// A track header of version 0 or 1 with the size after the matrix.
std::string TrackHeader(int version, uint32_t width, uint32_t height) {
  const size_t at = version == 1 ? 88 : 76;
  std::string tkhd(at + 8, '\0');
  tkhd[0] = static_cast<char>(version);
  return Box("tkhd", Patched(tkhd, at, Be32(width << 16) + Be32(height << 16)));
}

std::string IsoWithTracks(const std::string& tracks) {
  return Ftyp() + Box("moov", MovieHeaderV0(1000, 3400) + tracks);
}

std::string MatroskaWithVideo(const std::string& video) {
  const std::string audio = Element(kTrackEntryId, UintElement(kTrackTypeId, 2));
  const std::string picture =
      Element(kTrackEntryId, UintElement(kTrackTypeId, 1) + Element(kVideoId, video));
  return EbmlHeader() + Element(kSegmentId, Element(kTracksId, audio + picture));
}

struct FrameCase {
  const char* Legend;
  std::string Bytes;
  std::optional<std::pair<int, int>> Size;
};

TEST(FrameSize, EachContainerStatesItsPictureWhereItsWritersPutIt) {
  const std::vector<FrameCase> cases = {
      {"AVI main header", AviWithSize(320, 240), {{320, 240}}},
      {"AVI without a size", AviWithSize(0, 0), std::nullopt},
      {"AVI main header cut before the size", AviWithSize(320, 240, 36), std::nullopt},
      {"AVI of a size no picture has", AviWithSize(100000, 240), std::nullopt},
      {"MP4 video track after a sound track",
       IsoWithTracks(Box("trak", TrackHeader(0, 0, 0)) + Box("trak", TrackHeader(0, 1280, 720))),
       {{1280, 720}}},
      {"MP4 track header of version 1",
       IsoWithTracks(Box("trak", TrackHeader(1, 1920, 1080))),
       {{1920, 1080}}},
      {"MP4 track header cut short", IsoWithTracks(Box("trak", Box("tkhd", std::string(40, '\0')))),
       std::nullopt},
      {"MP4 without a movie box", Ftyp() + Box("mdat", "x"), std::nullopt},
      {"Matroska video track after a sound track",
       MatroskaWithVideo(UintElement(0xB0, 800) + UintElement(0xBA, 448)),
       {{800, 448}}},
      {"Matroska video without a height", MatroskaWithVideo(UintElement(0xB0, 800)), std::nullopt},
      {"a text file", "WEBVTT\n\n", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.Legend);
    MemoryByteSource source(c.Bytes);
    const std::optional<FrameSize> size = ReadVideoFrameSize(source);
    ASSERT_EQ(size.has_value(), c.Size.has_value());
    if (size) {
      EXPECT_EQ(std::make_pair(size->Width, size->Height), *c.Size);
    }
  }
}

// Cut anywhere or damaged anywhere, a file gives its own size, another that
// a picture may have, or none; under the sanitizers a bad read fails here.
TEST(FrameSize, DamagedFilesGiveAPictureSizeOrNone) {
  std::mt19937 random(20240517);
  for (const std::string& bytes :
       {AviWithSize(320, 240), IsoWithTracks(Box("trak", TrackHeader(0, 1280, 720))),
        MatroskaWithVideo(UintElement(0xB0, 800) + UintElement(0xBA, 448))}) {
    for (size_t length = 0; length <= bytes.size(); ++length) {
      MemoryByteSource cut(bytes.substr(0, length));
      ReadVideoFrameSize(cut);
    }
    std::uniform_int_distribution<size_t> position(0, bytes.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
      std::string damaged = bytes;
      damaged[position(random)] = static_cast<char>(byte(random));
      damaged[position(random)] = static_cast<char>(byte(random));
      MemoryByteSource source(damaged);
      if (const auto size = ReadVideoFrameSize(source)) {
        EXPECT_GE(size->Width, 1);
        EXPECT_LE(size->Width, kMaxFrameSide);
        EXPECT_GE(size->Height, 1);
        EXPECT_LE(size->Height, kMaxFrameSide);
      }
    }
  }
}

}  // namespace
}  // namespace orvitel::testing
