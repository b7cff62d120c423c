// The duration of an MP4 or MOV file from its movie header:
//
//   ftyp / wide / free / mdat ...   in any order; the movie box may follow the data
//   moov
//     mvhd  version (at 0); version 0: time scale (12), duration (16), 32-bit;
//                           version 1: time scale (20), duration (24), 64-bit
//     trak ...  (fragmented files: see IsoFragments.h)
//     mvex (fragmented files)
//       mehd  version (at 0); fragment duration (4), 32- or 64-bit
//       trex ...
//   moof mdat moof mdat ...   (fragmented files)
//
// Duration / time scale is the answer. In a fragmented file (one with mvex)
// the movie header covers only the samples of the movie box itself, so mehd
// gives the whole length, in the same time scale; without mehd, or in a file
// cut short, the end of the last whole fragment (a moof whose mdat is all
// there) does. Only box headers and the boxes that time samples are read;
// the media data is skipped by its size. A file without a whole movie box is
// unknown, and says so.

#include <algorithm>

#include "video/ContainerDurations.h"
#include "video/HeaderFields.h"
#include "video/IsoBoxes.h"
#include "video/IsoFragments.h"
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

// The top level of a fragmented file holds two boxes a fragment; a long
// recording in short fragments needs far more than one search's budget, and
// gets it once its movie box says it is fragmented.
constexpr int kMaxFragmentBoxes = 1 << 22;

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
  bool Fragmented = false;
  uint32_t TimeScale = 0;
  uint64_t Duration = 0;
  uint64_t FragmentDuration = 0;
  FragmentTracks Tracks;
};

bool ReadMovieExtends(ByteSource& source, const IsoBox& mvex, int& budget, MovieHeaders& movie) {
  movie.Fragmented = true;
  return ForEachIsoBox(source, mvex.Data, mvex.End, budget, [&](const IsoBox& child) {
    uint8_t fields[kLongestFullBox];
    const FullBoxLayout* layout = nullptr;
    if (IsFourCc(child.Type, "mehd") &&
        ReadFullBox(source, child, kFragmentHeader, layout, fields)) {
      movie.FragmentDuration = DurationField(fields, *layout);
    } else if (IsFourCc(child.Type, "trex")) {
      ReadTrackExtends(source, child, movie.Tracks);
    }
    return true;
  });
}

bool ReadMovieBox(ByteSource& source, const IsoBox& moov, int& budget, MovieHeaders& movie) {
  return ForEachIsoBox(source, moov.Data, moov.End, budget, [&](const IsoBox& box) {
    uint8_t fields[kLongestFullBox];
    const FullBoxLayout* layout = nullptr;
    if (IsFourCc(box.Type, "mvhd") && !movie.HeaderRead) {
      if (!ReadFullBox(source, box, kMovieHeader, layout, fields)) return false;
      movie.HeaderRead = true;
      movie.TimeScale = static_cast<uint32_t>(BigEndian(fields + layout->TimeScale, 4));
      movie.Duration = DurationField(fields, *layout);
    } else if (IsFourCc(box.Type, "trak")) {
      // Tracks time fragments only; damage inside one leaves the movie header standing.
      ReadTrackBox(source, box, budget, movie.Tracks);
    } else if (IsFourCc(box.Type, "mvex")) {
      return ReadMovieExtends(source, box, budget, movie);
    }
    return true;
  });
}

// What the walk of the top level found.
struct TopLevel {
  bool WholeMovie = false;
  bool WholeFile = false;                   // every box ends inside the file
  uint64_t WalkedTo = 0;                    // the end of the last box visited
  std::optional<IsoBox> PendingFragment;    // a moof whose data has not been seen whole
  std::optional<IsoBox> LastWholeFragment;  // a moof followed by its whole mdat
};

DurationReading FragmentedDuration(ByteSource& source, const MovieHeaders& movie,
                                   const TopLevel& top, int& budget) {
  // A recording cut short cannot have reached what the fragment header says.
  if (movie.FragmentDuration != 0 && top.WholeFile) {
    return ReadingOf(KnownDuration(static_cast<double>(movie.FragmentDuration) / movie.TimeScale),
                     DurationBasis::Header);
  }
  // The movie box's own samples come before every fragment.
  double seconds = static_cast<double>(movie.Duration) / movie.TimeScale;
  if (top.LastWholeFragment) {
    const auto end = FragmentEndSeconds(source, *top.LastWholeFragment, movie.Tracks, budget);
    if (!end) return {};
    seconds = std::max(seconds, *end);
  }
  return ReadingOf(KnownDuration(seconds), DurationBasis::FramesPresent);
}

// A file without a whole movie box: one cut inside the movie box holds a
// damaged header; one whose walk ends anywhere else never had the box, as a
// recording cut off before its writer put it at the end.
DurationBasis MissingMovieBasis(ByteSource& source, uint64_t walkedTo) {
  uint8_t header[8];
  if (ReadExact(source, walkedTo, header, sizeof header) && IsFourCc(header + 4, "moov")) {
    return DurationBasis::Unknown;
  }
  return DurationBasis::NoMovieBox;
}

}  // namespace

DurationReading ReadIsoMediaDuration(ByteSource& source) {
  if (!StartsLikeIsoMedia(source)) return {};
  int budget = kMaxHeadersWalked;
  int topLevelBudget = kMaxHeadersWalked;
  MovieHeaders movie;
  TopLevel top;
  top.WholeFile = ForEachIsoBox(source, 0, source.Size(), topLevelBudget, [&](const IsoBox& box) {
    top.WalkedTo = box.End;
    if (IsFourCc(box.Type, "moov")) {
      if (top.WholeMovie) return true;
      top.WholeMovie = ReadMovieBox(source, box, budget, movie);
      if (top.WholeMovie && movie.Fragmented) topLevelBudget += kMaxFragmentBoxes;
      // Past the movie box of a file in one piece there is nothing to find.
      return top.WholeMovie && movie.Fragmented;
    }
    if (IsFourCc(box.Type, "moof")) {
      top.PendingFragment = box;
    } else if (IsFourCc(box.Type, "mdat") && top.PendingFragment) {
      top.LastWholeFragment = top.PendingFragment;
      top.PendingFragment.reset();
    }
    return true;
  });
  if (!top.WholeMovie) return {std::nullopt, MissingMovieBasis(source, top.WalkedTo)};
  if (!movie.HeaderRead || movie.TimeScale == 0) return {};
  // A walk that ran out of budget has not seen the last fragment.
  if (movie.Fragmented && topLevelBudget < 0) return {};
  if (movie.Fragmented) return FragmentedDuration(source, movie, top, budget);
  const uint64_t duration = movie.Duration != 0 ? movie.Duration : movie.FragmentDuration;
  return ReadingOf(KnownDuration(static_cast<double>(duration) / movie.TimeScale),
                   DurationBasis::Header);
}

}  // namespace orvitel
