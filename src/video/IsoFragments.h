#pragma once
// The movie fragments of a fragmented MP4 or MOV file. The movie box then
// covers only the samples it holds itself (none, or the first fragment's
// worth); each later fragment says when its samples start, per track, and
// how long each lasts:
//
//   moov / trak / tkhd   track ID (at 12, version 1: at 20)
//   moov / trak / mdia / mdhd   time scale of the track (at 12, version 1: at 20)
//   moov / mvex / trex   track ID (4), default sample duration (12)
//   moof / traf
//     tfhd  flags (1..3), track ID (4), then by flag: base data offset 0x1 (8),
//           description index 0x2 (4), default sample duration 0x8 (4)
//     tfdt  version (0): start of the fragment in track time, 32- or 64-bit (4)
//     trun  flags (1..3), sample count (4), data offset 0x1 (4), first
//           sample flags 0x4 (4), then per sample: duration 0x100, size
//           0x200, flags 0x400, composition offset 0x800, 4 bytes each

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "video/ByteSource.h"
#include "video/IsoBoxes.h"

namespace orvitel {

struct FragmentTrack {
  uint32_t Id = 0;
  uint32_t TimeScale = 0;
  uint32_t DefaultSampleDuration = 0;
};

// The tracks the movie box declares; a fixed few, so that a file of endless
// track boxes allocates nothing. Recorders write two or three.
class FragmentTracks {
 public:
  static constexpr std::size_t kMaxTracks = 16;

  // The track of this ID, added when there is room; nullptr when there is not.
  FragmentTrack* Of(uint32_t id);
  const FragmentTrack* Find(uint32_t id) const;

 private:
  std::array<FragmentTrack, kMaxTracks> FItems{};
  std::size_t FCount = 0;
};

// Reads a trak box's ID and time scale into tracks; false when it is damaged.
bool ReadTrackBox(ByteSource& source, const IsoBox& trak, int& budget, FragmentTracks& tracks);
// Reads a trex box's default sample duration into tracks.
void ReadTrackExtends(ByteSource& source, const IsoBox& trex, FragmentTracks& tracks);

// When the samples of a movie fragment end, in seconds: the latest end over
// its track fragments. nullopt when none of them can say, a box is damaged,
// or a sample count claims more samples than the box or the file can hold.
std::optional<double> FragmentEndSeconds(ByteSource& source, const IsoBox& moof,
                                         const FragmentTracks& tracks, int& budget);

}  // namespace orvitel
