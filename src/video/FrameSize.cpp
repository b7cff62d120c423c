// Where each container states the picture's size:
//
//   AVI       RIFF 'AVI ' / LIST 'hdrl' / 'avih': width (at 32), height (at 36)
//   Matroska  Segment / Tracks 1654AE6B / TrackEntry AE / Video E0 /
//             PixelWidth B0, PixelHeight BA (unsigned)
//   MP4, MOV  moov / trak / tkhd: width and height, 16.16 fixed point, after
//             the matrix (at 76 in version 0, at 88 in version 1)

#include "video/FrameSize.h"

#include "video/EbmlElements.h"
#include "video/FileByteSource.h"
#include "video/HeaderFields.h"
#include "video/IsoBoxes.h"
#include "video/MatroskaSegment.h"
#include "video/RiffChunks.h"

namespace orvitel {
namespace {

constexpr uint64_t kRiffHeaderSize = 12;
constexpr uint64_t kListTypeSize = 4;
constexpr std::size_t kAviWidthAt = 32;
constexpr std::size_t kAviHeaderNeeded = 40;

constexpr uint32_t kTracksId = 0x1654AE6B;
constexpr uint32_t kTrackEntryId = 0xAE;
constexpr uint32_t kVideoId = 0xE0;
constexpr uint32_t kPixelWidthId = 0xB0;
constexpr uint32_t kPixelHeightId = 0xBA;

constexpr std::size_t kTkhdWidthAtVersion0 = 76;
constexpr std::size_t kTkhdWidthAtVersion1 = 88;
constexpr std::size_t kTkhdNeeded = kTkhdWidthAtVersion1 + 8;
constexpr int kFixedPointBits = 16;

std::optional<FrameSize> Checked(uint64_t width, uint64_t height) {
  if (width == 0 || height == 0 || width > kMaxFrameSide || height > kMaxFrameSide)
    return std::nullopt;
  return FrameSize{static_cast<int>(width), static_cast<int>(height)};
}

std::optional<FrameSize> ReadAvi(ByteSource& source) {
  uint8_t riff[kRiffHeaderSize];
  if (!ReadExact(source, 0, riff, sizeof riff) || !IsFourCc(riff, "RIFF") ||
      !IsFourCc(riff + 8, "AVI "))
    return std::nullopt;
  int budget = kMaxHeadersWalked;
  std::optional<FrameSize> size;
  ForEachRiffChunk(source, kRiffHeaderSize, source.Size(), budget, [&](const RiffChunk& list) {
    if (!IsRiffList(source, list, "hdrl")) return true;
    ForEachRiffChunk(
        source, list.Data + kListTypeSize, list.Data + list.Size, budget, [&](const RiffChunk& c) {
          uint8_t header[kAviHeaderNeeded];
          if (!IsFourCc(c.Id, "avih")) return true;
          if (c.Size >= sizeof header && ReadExact(source, c.Data, header, sizeof header))
            size = Checked(LittleEndian32(header + kAviWidthAt),
                           LittleEndian32(header + kAviWidthAt + 4));
          return false;
        });
    return false;
  });
  return size;
}

std::optional<FrameSize> ReadMatroskaVideo(ByteSource& source, const EbmlElement& video,
                                           int& budget) {
  std::optional<uint64_t> width;
  std::optional<uint64_t> height;
  ForEachEbmlElement(source, video.Data, video.Data + video.Size, budget,
                     [&](const EbmlElement& e) {
                       if (e.Id == kPixelWidthId) width = ReadEbmlUnsigned(source, e);
                       if (e.Id == kPixelHeightId) height = ReadEbmlUnsigned(source, e);
                       return true;
                     });
  if (!width || !height) return std::nullopt;
  return Checked(*width, *height);
}

std::optional<FrameSize> ReadMatroska(ByteSource& source) {
  int budget = kMaxHeadersWalked;
  const std::optional<EbmlElement> segment = FindMatroskaSegment(source, budget);
  if (!segment) return std::nullopt;
  std::optional<FrameSize> size;
  const auto known = [](const EbmlElement& e) { return e.SizeKnown; };
  const uint64_t end = segment->SizeKnown ? segment->Data + segment->Size : source.Size();
  ForEachEbmlElement(source, segment->Data, end, budget, [&](const EbmlElement& tracks) {
    if (tracks.Id != kTracksId) return true;
    if (!known(tracks)) return false;
    ForEachEbmlElement(source, tracks.Data, tracks.Data + tracks.Size, budget,
                       [&](const EbmlElement& entry) {
                         if (entry.Id != kTrackEntryId || !known(entry)) return true;
                         ForEachEbmlElement(source, entry.Data, entry.Data + entry.Size, budget,
                                            [&](const EbmlElement& e) {
                                              if (e.Id == kVideoId && known(e))
                                                size = ReadMatroskaVideo(source, e, budget);
                                              return !size;
                                            });
                         return !size;
                       });
    return false;
  });
  return size;
}

std::optional<FrameSize> ReadTrackHeader(ByteSource& source, const IsoBox& tkhd) {
  uint8_t header[kTkhdNeeded];
  const uint64_t available = tkhd.End - tkhd.Data;
  uint8_t version = 0;
  if (!ReadExact(source, tkhd.Data, &version, 1)) return std::nullopt;
  const std::size_t at = version == 1 ? kTkhdWidthAtVersion1 : kTkhdWidthAtVersion0;
  if (available < at + 8 || !ReadExact(source, tkhd.Data, header, at + 8)) return std::nullopt;
  return Checked(BigEndian(header + at, 4) >> kFixedPointBits,
                 BigEndian(header + at + 4, 4) >> kFixedPointBits);
}

std::optional<FrameSize> ReadIsoMedia(ByteSource& source) {
  int budget = kMaxHeadersWalked;
  std::optional<FrameSize> size;
  ForEachIsoBox(source, 0, source.Size(), budget, [&](const IsoBox& moov) {
    if (!IsFourCc(moov.Type, "moov")) return true;
    ForEachIsoBox(source, moov.Data, moov.End, budget, [&](const IsoBox& trak) {
      if (!IsFourCc(trak.Type, "trak")) return true;
      ForEachIsoBox(source, trak.Data, trak.End, budget, [&](const IsoBox& box) {
        if (!IsFourCc(box.Type, "tkhd")) return true;
        size = ReadTrackHeader(source, box);
        return false;
      });
      // A sound track has no picture: its size is zero.
      return !size;
    });
    return false;
  });
  return size;
}

}  // namespace

std::optional<FrameSize> ReadVideoFrameSize(ByteSource& source) {
  for (const auto reader : {&ReadAvi, &ReadMatroska, &ReadIsoMedia})
    if (const std::optional<FrameSize> size = reader(source)) return size;
  return std::nullopt;
}

std::optional<FrameSize> ReadVideoFrameSize(const std::string& path) {
  FileByteSource file(path);
  if (!file.IsOpen()) return std::nullopt;
  return ReadVideoFrameSize(file);
}

}  // namespace orvitel
