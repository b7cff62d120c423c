// The duration of an AVI file from its header list:
//
//   RIFF <size> 'AVI '
//     LIST <size> 'hdrl'
//       'avih' main header: microseconds per frame (at 0), total frames (at 16)
//       LIST 'strl', one per stream:
//         'strh' stream header: type (at 0), scale (20), rate (24), length (32)
//       LIST 'odml' (OpenDML only): 'dmlh' total frames of the whole file (at 0)
//     LIST 'movi' ...
//   RIFF <size> 'AVIX' ...   (OpenDML only: further data, no headers)
//
// The first video stream's length x scale / rate is the duration. The main
// header is the fallback; in an OpenDML file its frame count covers the first
// RIFF only, so the extended header's count replaces it there. The outer
// RIFF size is not trusted: a recording cut short leaves it wrong, and the
// header list comes first anyway. A header list that runs past the end of
// the file, or a chunk in it that runs past its list, makes the file unknown.
//
// The headers are trusted only in a file that was closed: one whose index
// (idx1) is there and whose chunks all end inside the file (space set aside
// after them may follow). Any other file
// was cut off while it was written, and its video stream's frames are
// counted instead, at the stream's rate (AviFrameCount.h).

#include "video/AviFrameCount.h"
#include "video/ContainerDurations.h"
#include "video/HeaderFields.h"
#include "video/KnownDuration.h"
#include "video/RiffChunks.h"

namespace orvitel {
namespace {

constexpr uint64_t kRiffHeaderSize = 12;
constexpr uint64_t kListTypeSize = 4;
constexpr double kMicrosecondsPerSecond = 1e6;

struct MainHeaderOffsets {
  static constexpr std::size_t MicrosecondsPerFrame = 0;
  static constexpr std::size_t TotalFrames = 16;
  static constexpr std::size_t Needed = 20;
};

struct StreamHeaderOffsets {
  static constexpr std::size_t Type = 0;
  static constexpr std::size_t Scale = 20;
  static constexpr std::size_t Rate = 24;
  static constexpr std::size_t Length = 32;
  static constexpr std::size_t Needed = 36;
};

// The first video stream with a usable rate: its number names its chunks.
struct VideoStream {
  uint32_t Number = 0;
  uint32_t Scale = 0;
  uint32_t Rate = 0;
};

// What the header list says, gathered before choosing among it.
struct AviHeaders {
  std::optional<double> VideoStreamSeconds;
  std::optional<VideoStream> Video;
  uint32_t StreamsSeen = 0;
  uint32_t MicrosecondsPerFrame = 0;
  uint32_t MainTotalFrames = 0;
  uint32_t ExtendedTotalFrames = 0;
};

std::optional<double> StreamSeconds(const uint8_t* header) {
  const uint32_t scale = LittleEndian32(header + StreamHeaderOffsets::Scale);
  const uint32_t rate = LittleEndian32(header + StreamHeaderOffsets::Rate);
  const uint32_t length = LittleEndian32(header + StreamHeaderOffsets::Length);
  if (scale == 0 || rate == 0) return std::nullopt;
  return KnownDuration(static_cast<double>(length) * scale / rate);
}

// In a stream list only the stream header matters.
bool ReadStreamList(ByteSource& source, const RiffChunk& list, int& budget, AviHeaders& headers) {
  return ForEachRiffChunk(
      source, list.Data + kListTypeSize, list.Data + list.Size, budget, [&](const RiffChunk& c) {
        uint8_t header[StreamHeaderOffsets::Needed];
        if (IsFourCc(c.Id, "strh") && c.Size >= sizeof header &&
            ReadExact(source, c.Data, header, sizeof header) &&
            IsFourCc(header + StreamHeaderOffsets::Type, "vids")) {
          if (!headers.VideoStreamSeconds) headers.VideoStreamSeconds = StreamSeconds(header);
          const uint32_t scale = LittleEndian32(header + StreamHeaderOffsets::Scale);
          const uint32_t rate = LittleEndian32(header + StreamHeaderOffsets::Rate);
          if (!headers.Video && scale != 0 && rate != 0) {
            headers.Video = VideoStream{headers.StreamsSeen, scale, rate};
          }
        }
        return !IsFourCc(c.Id, "strh");
      });
}

bool ReadExtendedList(ByteSource& source, const RiffChunk& list, int& budget, AviHeaders& headers) {
  return ForEachRiffChunk(source, list.Data + kListTypeSize, list.Data + list.Size, budget,
                          [&](const RiffChunk& c) {
                            uint8_t frames[4];
                            if (IsFourCc(c.Id, "dmlh") && c.Size >= sizeof frames &&
                                ReadExact(source, c.Data, frames, sizeof frames)) {
                              headers.ExtendedTotalFrames = LittleEndian32(frames);
                            }
                            return true;
                          });
}

std::optional<AviHeaders> ReadHeaderList(ByteSource& source, const RiffChunk& list, int& budget) {
  AviHeaders headers;
  const bool whole = ForEachRiffChunk(
      source, list.Data + kListTypeSize, list.Data + list.Size, budget, [&](const RiffChunk& c) {
        uint8_t main[MainHeaderOffsets::Needed];
        if (IsFourCc(c.Id, "avih") && c.Size >= sizeof main &&
            ReadExact(source, c.Data, main, sizeof main)) {
          headers.MicrosecondsPerFrame =
              LittleEndian32(main + MainHeaderOffsets::MicrosecondsPerFrame);
          headers.MainTotalFrames = LittleEndian32(main + MainHeaderOffsets::TotalFrames);
        } else if (IsRiffList(source, c, "strl")) {
          const bool whole = ReadStreamList(source, c, budget, headers);
          ++headers.StreamsSeen;
          return whole;
        } else if (IsRiffList(source, c, "odml")) {
          return ReadExtendedList(source, c, budget, headers);
        }
        return true;
      });
  if (!whole) return std::nullopt;
  return headers;
}

DurationReading CountedDuration(ByteSource& source, const AviHeaders& headers, uint64_t data) {
  if (!headers.Video) return {};
  const auto frames = CountStreamChunks(source, data, headers.Video->Number);
  if (!frames) return {};
  return ReadingOf(
      KnownDuration(static_cast<double>(*frames) * headers.Video->Scale / headers.Video->Rate),
      DurationBasis::FramesPresent);
}

DurationReading HeaderDuration(const AviHeaders& headers) {
  if (headers.VideoStreamSeconds) return {headers.VideoStreamSeconds, DurationBasis::Header};
  const uint32_t frames =
      headers.ExtendedTotalFrames != 0 ? headers.ExtendedTotalFrames : headers.MainTotalFrames;
  return ReadingOf(KnownDuration(static_cast<double>(headers.MicrosecondsPerFrame) * frames /
                                 kMicrosecondsPerSecond),
                   DurationBasis::Header);
}

}  // namespace

DurationReading ReadAviDuration(ByteSource& source) {
  uint8_t riff[kRiffHeaderSize];
  if (!ReadExact(source, 0, riff, sizeof riff) || !IsFourCc(riff, "RIFF") ||
      !IsFourCc(riff + 8, "AVI ")) {
    return {};
  }
  int budget = kMaxHeadersWalked;
  std::optional<AviHeaders> headers;
  uint64_t afterHeaders = 0;
  bool indexed = false;
  // Past the header list the walk goes on by the chunks' sizes, which a
  // closed file has all set: the data list, the index, further RIFFs.
  const bool allWhole =
      ForEachRiffChunk(source, kRiffHeaderSize, source.Size(), budget, [&](const RiffChunk& c) {
        if (!headers) {
          if (IsRiffList(source, c, "hdrl")) {
            headers = ReadHeaderList(source, c, budget);
            afterHeaders = c.Data + c.Size + (c.Size & 1);
            return headers.has_value();
          }
          // The headers precede the data; past it there is nothing to find.
          return !IsRiffList(source, c, "movi");
        }
        if (IsFourCc(c.Id, "idx1")) indexed = true;
        return true;
      });
  if (!headers) return {};
  // Zeros a recorder set aside after the index end the walk by its budget, not by a cut.
  if (indexed && (allWhole || budget < 0)) {
    const DurationReading stated = HeaderDuration(*headers);
    // A writer that never filled in its counts still left its frames.
    if (stated.Seconds) return stated;
  }
  return CountedDuration(source, *headers, afterHeaders);
}

}  // namespace orvitel
