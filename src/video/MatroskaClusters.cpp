#include "video/MatroskaClusters.h"

#include <algorithm>
#include <array>
#include <bit>

#include "video/EbmlElements.h"
#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr uint32_t kClusterId = 0x1F43B675;
constexpr uint32_t kTracksId = 0x1654AE6B;
constexpr uint32_t kTrackEntryId = 0xAE;
constexpr uint32_t kTrackNumberId = 0xD7;
constexpr uint32_t kDefaultDurationId = 0x23E383;
constexpr uint32_t kTimestampId = 0xE7;
constexpr uint32_t kSimpleBlockId = 0xA3;
constexpr uint32_t kBlockGroupId = 0xA0;
constexpr uint32_t kBlockId = 0xA1;
constexpr uint32_t kBlockDurationId = 0x9B;
// Elements of the segment's level: one of them ends a cluster of unknown size.
constexpr uint32_t kSegmentLevelIds[] = {kClusterId, kTracksId,  0x1549A966, 0x114D9B74,
                                         0x1C53BB6B, 0x1254C367, 0x1043A770, 0x1941A469};
constexpr std::size_t kMaxNumberSize = 8;
constexpr std::size_t kBlockHeaderSize = kMaxNumberSize + 2;
constexpr double kNanosecondsPerSecond = 1e9;
// A stream of short clusters may hold many more than one search's headers.
constexpr int kMaxClusterHeaders = 1 << 20;

bool IsSegmentLevel(uint32_t id) {
  return std::find(std::begin(kSegmentLevelIds), std::end(kSegmentLevelIds), id) !=
         std::end(kSegmentLevelIds);
}

// The frame lengths of a few tracks; a file of endless track entries fills
// these and no more.
class TrackDefaults {
 public:
  void Set(uint64_t track, uint64_t nanoseconds) {
    if (FCount < FItems.size()) FItems[FCount++] = {track, nanoseconds};
  }
  uint64_t Of(uint64_t track) const {
    for (std::size_t i = 0; i < FCount; ++i) {
      if (FItems[i].Track == track) return FItems[i].Nanoseconds;
    }
    return 0;
  }

 private:
  struct Entry {
    uint64_t Track = 0;
    uint64_t Nanoseconds = 0;
  };
  std::array<Entry, 16> FItems{};
  std::size_t FCount = 0;
};

void ReadTracks(ByteSource& source, const EbmlElement& tracks, int& budget,
                TrackDefaults& defaults) {
  ForEachEbmlElement(source, tracks.Data, tracks.Data + tracks.Size, budget,
                     [&](const EbmlElement& entry) {
                       if (entry.Id != kTrackEntryId || !entry.SizeKnown) return true;
                       std::optional<uint64_t> number;
                       std::optional<uint64_t> duration;
                       ForEachEbmlElement(source, entry.Data, entry.Data + entry.Size, budget,
                                          [&](const EbmlElement& field) {
                                            if (field.Id == kTrackNumberId) {
                                              number = ReadEbmlUnsigned(source, field);
                                            } else if (field.Id == kDefaultDurationId) {
                                              duration = ReadEbmlUnsigned(source, field);
                                            }
                                            return true;
                                          });
                       if (number && duration) defaults.Set(*number, *duration);
                       return true;
                     });
}

struct Block {
  uint64_t Track = 0;
  int16_t RelativeTicks = 0;
};

std::optional<Block> ReadBlock(ByteSource& source, const EbmlElement& e) {
  uint8_t header[kBlockHeaderSize];
  const std::size_t available = source.Read(
      e.Data, header, static_cast<std::size_t>(std::min<uint64_t>(sizeof header, e.Size)));
  if (available == 0 || header[0] == 0) return std::nullopt;
  const std::size_t length = static_cast<std::size_t>(std::countl_zero(header[0])) + 1;
  if (length + 2 > available) return std::nullopt;
  Block block;
  block.Track = BigEndian(header, length) & ((uint64_t{1} << (7 * length)) - 1);
  block.RelativeTicks = static_cast<int16_t>(BigEndian(header + length, 2));
  return block;
}

// Where a cluster's whole blocks end, in ticks, and where the cluster itself
// ends: its size, or the first element of the segment's level.
struct ClusterScan {
  std::optional<double> EndTicks;
  uint64_t End = 0;
};

ClusterScan ScanCluster(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                        const TrackDefaults& defaults, uint64_t nanosecondsPerTick) {
  ClusterScan scan;
  std::optional<uint64_t> timestamp;
  const auto blockEnd = [&](const Block& block, std::optional<uint64_t> ticks) {
    if (!timestamp) return;
    const double lasts = ticks ? static_cast<double>(*ticks)
                               : static_cast<double>(defaults.Of(block.Track)) /
                                     static_cast<double>(nanosecondsPerTick);
    const double ends = static_cast<double>(*timestamp) + block.RelativeTicks + lasts;
    scan.EndTicks = std::max(scan.EndTicks.value_or(ends), ends);
  };
  uint64_t offset = begin;
  EbmlElement e;
  while (--budget >= 0 && ReadEbmlHeader(source, offset, end, e) && !IsSegmentLevel(e.Id) &&
         e.SizeKnown && e.Size <= end - e.Data) {
    if (e.Id == kTimestampId) {
      timestamp = ReadEbmlUnsigned(source, e);
    } else if (e.Id == kSimpleBlockId) {
      if (const auto block = ReadBlock(source, e)) blockEnd(*block, std::nullopt);
    } else if (e.Id == kBlockGroupId) {
      std::optional<Block> block;
      std::optional<uint64_t> duration;
      const bool whole = ForEachEbmlElement(source, e.Data, e.Data + e.Size, budget,
                                            [&](const EbmlElement& child) {
                                              if (child.Id == kBlockId) {
                                                block = ReadBlock(source, child);
                                              } else if (child.Id == kBlockDurationId) {
                                                duration = ReadEbmlUnsigned(source, child);
                                              }
                                              return true;
                                            });
      if (whole && block) blockEnd(*block, duration);
    }
    offset = e.Data + e.Size;
  }
  scan.End = offset;
  return scan;
}

struct ClusterSpan {
  uint64_t Data = 0;
  uint64_t End = 0;
};

}  // namespace

std::optional<double> LastBlockEndSeconds(ByteSource& source, uint64_t begin, uint64_t end,
                                          uint64_t nanosecondsPerTick) {
  if (nanosecondsPerTick == 0) return std::nullopt;
  int budget = kMaxClusterHeaders;
  TrackDefaults defaults;
  std::optional<ClusterSpan> last;
  std::optional<ClusterSpan> before;
  uint64_t offset = begin;
  EbmlElement e;
  while (--budget >= 0 && ReadEbmlHeader(source, offset, end, e)) {
    if (e.Id == kClusterId) {
      before = last;
      if (e.SizeKnown) {
        last = ClusterSpan{e.Data, e.Data + std::min(e.Size, end - e.Data)};
      } else {
        const uint64_t ends = ScanCluster(source, e.Data, end, budget, defaults, 1).End;
        last = ClusterSpan{e.Data, ends};
      }
      offset = last->End;
      if (e.SizeKnown && e.Size > end - e.Data) break;
      continue;
    }
    if (!e.SizeKnown || e.Size > end - e.Data) break;
    if (e.Id == kTracksId) ReadTracks(source, e, budget, defaults);
    offset = e.Data + e.Size;
  }
  // A walk that ran out of budget has not seen the last cluster.
  if (budget < 0) return std::nullopt;
  // A cluster cut just after its header holds no whole block; the one
  // before it then ends the file's frames.
  for (const auto& cluster : {last, before}) {
    if (!cluster) continue;
    int scanBudget = kMaxClusterHeaders;
    const ClusterScan scan =
        ScanCluster(source, cluster->Data, cluster->End, scanBudget, defaults, nanosecondsPerTick);
    if (scan.EndTicks) {
      return *scan.EndTicks * static_cast<double>(nanosecondsPerTick) / kNanosecondsPerSecond;
    }
  }
  return std::nullopt;
}

}  // namespace orvitel
