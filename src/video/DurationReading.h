#pragma once
// What a container reader found: a length and where it came from, or why
// there is none. A user holding a recording cut off by a power loss needs to
// know whether its subtitles span what the header promised or only what was
// written before the cut.

#include <optional>

namespace orvitel {

enum class DurationBasis {
  Header,         // the container's headers state it
  FramesPresent,  // worked out from the frames, blocks or fragments in the file
  Unknown,        // another format, or nothing usable
  NoMovieBox,     // an MP4 or MOV without its movie box: nothing tells its length
};

struct DurationReading {
  std::optional<double> Seconds;
  DurationBasis Basis = DurationBasis::Unknown;
};

// A reading of seconds that may be no length at all (KnownDuration's nullopt).
inline DurationReading ReadingOf(std::optional<double> seconds, DurationBasis basis) {
  if (!seconds) return {};
  return {seconds, basis};
}

}  // namespace orvitel
