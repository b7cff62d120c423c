// The duration of a Matroska or WebM file from its segment information:
//
//   EBML header  1A45DFA3
//   Segment      18538067  (size may be unknown while a recording is written)
//     SeekHead, Void, Tracks, Cues, Cluster ...  skipped by their sizes
//     Info       1549A966
//       TimestampScale  2AD7B1  unsigned, nanoseconds per tick, 1000000 when absent
//       Duration        4489    float of 4 or 8 bytes, in ticks
//
// The Info element comes before the clusters in the files writers make, so
// the walk for it stops at the first element it cannot skip. A segment that
// runs past the end of the file (a recording cut short) is searched up to the
// end; an Info element that does not fit is unknown. An Info without a
// Duration (a stream, or a recording cut before the writer filled it in),
// or a segment of unknown size or cut short, leaves the length to the blocks
// present (MatroskaClusters.h).

#include <bit>

#include "video/ContainerDurations.h"
#include "video/EbmlElements.h"
#include "video/HeaderFields.h"
#include "video/KnownDuration.h"
#include "video/MatroskaClusters.h"
#include "video/MatroskaSegment.h"

namespace orvitel {
namespace {

constexpr uint32_t kInfoId = 0x1549A966;
constexpr uint32_t kTimestampScaleId = 0x2AD7B1;
constexpr uint32_t kDurationId = 0x4489;
constexpr uint64_t kDefaultNanosecondsPerTick = 1000000;
constexpr double kNanosecondsPerSecond = 1e9;

struct SegmentInfo {
  uint64_t NanosecondsPerTick = kDefaultNanosecondsPerTick;
  std::optional<double> Ticks;
};

std::optional<SegmentInfo> ReadInfo(ByteSource& source, const EbmlElement& info, int& budget) {
  uint64_t nanosecondsPerTick = kDefaultNanosecondsPerTick;
  std::optional<double> ticks;
  bool valid = true;
  const bool whole = ForEachEbmlElement(
      source, info.Data, info.Data + info.Size, budget, [&](const EbmlElement& e) {
        if (e.Id != kTimestampScaleId && e.Id != kDurationId) return true;
        const std::optional<uint64_t> bits = ReadEbmlUnsigned(source, e);
        if (!bits) {
          valid = false;
        } else if (e.Id == kTimestampScaleId) {
          // An empty number takes its default.
          if (e.Size > 0) nanosecondsPerTick = *bits;
        } else if (e.Size == sizeof(float)) {
          ticks = std::bit_cast<float>(static_cast<uint32_t>(*bits));
        } else if (e.Size == sizeof(double)) {
          ticks = std::bit_cast<double>(*bits);
        } else {
          valid = false;
        }
        return valid;
      });
  if (!whole || !valid || nanosecondsPerTick == 0) return std::nullopt;
  return SegmentInfo{nanosecondsPerTick, ticks};
}

DurationReading ReadSegment(ByteSource& source, const EbmlElement& segment, int& budget) {
  const uint64_t fileEnd = source.Size();
  uint64_t end = fileEnd;
  const bool whole =
      segment.SizeKnown && segment.Data <= fileEnd && segment.Size <= fileEnd - segment.Data;
  if (whole) end = segment.Data + segment.Size;
  std::optional<SegmentInfo> info;
  uint64_t afterInfo = 0;
  ForEachEbmlElement(source, segment.Data, end, budget, [&](const EbmlElement& e) {
    if (e.Id != kInfoId) return true;
    if (e.SizeKnown) {
      info = ReadInfo(source, e, budget);
      afterInfo = e.Data + e.Size;
    }
    return false;
  });
  if (!info) return {};
  // A writer may state the Duration it means to reach before it gets there:
  // only a segment the file holds whole is taken at its word.
  if (info->Ticks && whole) {
    return ReadingOf(KnownDuration(*info->Ticks * static_cast<double>(info->NanosecondsPerTick) /
                                   kNanosecondsPerSecond),
                     DurationBasis::Header);
  }
  const auto seconds = LastBlockEndSeconds(source, afterInfo, end, info->NanosecondsPerTick);
  return ReadingOf(seconds ? KnownDuration(*seconds) : std::nullopt, DurationBasis::FramesPresent);
}

}  // namespace

DurationReading ReadMatroskaDuration(ByteSource& source) {
  int budget = kMaxHeadersWalked;
  const std::optional<EbmlElement> segment = FindMatroskaSegment(source, budget);
  if (!segment) return {};
  return ReadSegment(source, *segment, budget);
}

}  // namespace orvitel
