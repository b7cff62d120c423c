// The duration of an MP4 or MOV file from its movie header:
//
//   ftyp / wide / free / mdat ...   in any order; the movie box may follow the data
//   moov
//     mvhd  version (at 0); version 0: time scale (12), duration (16), 32-bit;
//                           version 1: time scale (20), duration (24), 64-bit
//     mvex (fragmented files)
//       mehd  version (at 0); fragment duration (4), 32- or 64-bit
//
// Duration / time scale is the answer. A fragmented file whose movie header
// leaves the duration zero (or all ones, "not known") may give it in mehd, in
// the same time scale. Only the top level and the movie box are walked; the
// media data is skipped by its size, never read. A file cut short before its
// movie box ends is unknown.

#include "video/ContainerDurations.h"
#include "video/HeaderFields.h"
#include "video/IsoBoxes.h"
#include "video/KnownDuration.h"

namespace orvitel {
namespace {

struct FullBoxLayout {
  std::size_t TimeScale;  // not present in mehd
  std::size_t Duration;
  std::size_t DurationSize;
};

constexpr FullBoxLayout kMovieHeader[] = {{12, 16, 4}, {20, 24, 8}};
constexpr FullBoxLayout kFragmentHeader[] = {{0, 4, 4}, {0, 4, 8}};
constexpr std::size_t kLongestFullBox = 32;

// Types that open an ISO media file; "wide", "free", "mdat" and "moov" start
// QuickTime files that have no "ftyp".
constexpr char kLeadingTypes[][5] = {"ftyp", "moov", "mdat", "free", "skip", "wide", "pnot"};

bool StartsLikeIsoMedia(ByteSource& source) {
  uint8_t header[8];
  if (!ReadExact(source, 0, header, sizeof header)) return false;
  for (const auto& type : kLeadingTypes) {
    if (IsFourCc(header + 4, type)) return true;
  }
  return false;
}

// Reads the fields of a version 0 or 1 full box; false for any other version
// or a box too short for its fields.
bool ReadFullBox(ByteSource& source, const IsoBox& box, const FullBoxLayout (&layouts)[2],
                 const FullBoxLayout*& layout, uint8_t (&fields)[kLongestFullBox]) {
  uint8_t version = 0;
  if (!ReadExact(source, box.Data, &version, 1) || version > 1) return false;
  layout = &layouts[version];
  const std::size_t needed = layout->Duration + layout->DurationSize;
  return box.End - box.Data >= needed && ReadExact(source, box.Data, fields, needed);
}

// Durations of all ones are the writers' "not known".
uint64_t DurationField(const uint8_t* fields, const FullBoxLayout& layout) {
  const uint64_t value = BigEndian(fields + layout.Duration, layout.DurationSize);
  const uint64_t unknown = layout.DurationSize == 8 ? ~uint64_t{0} : uint64_t{0xFFFFFFFF};
  return value == unknown ? 0 : value;
}

struct MovieHeaders {
  bool HeaderRead = false;
  uint32_t TimeScale = 0;
  uint64_t Duration = 0;
  uint64_t FragmentDuration = 0;
};

bool ReadMovieBox(ByteSource& source, const IsoBox& moov, int& budget, MovieHeaders& movie) {
  return ForEachIsoBox(source, moov.Data, moov.End, budget, [&](const IsoBox& box) {
    uint8_t fields[kLongestFullBox];
    const FullBoxLayout* layout = nullptr;
    if (IsFourCc(box.Type, "mvhd") && !movie.HeaderRead) {
      if (!ReadFullBox(source, box, kMovieHeader, layout, fields)) return false;
      movie.HeaderRead = true;
      movie.TimeScale = static_cast<uint32_t>(BigEndian(fields + layout->TimeScale, 4));
      movie.Duration = DurationField(fields, *layout);
    } else if (IsFourCc(box.Type, "mvex")) {
      return ForEachIsoBox(source, box.Data, box.End, budget, [&](const IsoBox& child) {
        if (IsFourCc(child.Type, "mehd") &&
            ReadFullBox(source, child, kFragmentHeader, layout, fields)) {
          movie.FragmentDuration = DurationField(fields, *layout);
        }
        return true;
      });
    }
    return true;
  });
}

}  // namespace

std::optional<double> IsoMediaDurationSeconds(ByteSource& source) {
  if (!StartsLikeIsoMedia(source)) return std::nullopt;
  int budget = kMaxHeadersWalked;
  MovieHeaders movie;
  bool wholeMovie = false;
  ForEachIsoBox(source, 0, source.Size(), budget, [&](const IsoBox& box) {
    if (!IsFourCc(box.Type, "moov")) return true;
    wholeMovie = ReadMovieBox(source, box, budget, movie);
    return false;
  });
  if (!wholeMovie || !movie.HeaderRead || movie.TimeScale == 0) return std::nullopt;
  const uint64_t duration = movie.Duration != 0 ? movie.Duration : movie.FragmentDuration;
  return KnownDuration(static_cast<double>(duration) / movie.TimeScale);
}

}  // namespace orvitel
