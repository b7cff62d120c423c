#pragma once

#include <cmath>
#include <optional>

namespace orvitel {

// A header's duration is passed on only when it is a real length of time:
// writers leave zero where they did not know it, and a damaged float can be
// anything.
inline std::optional<double> KnownDuration(double seconds) {
  if (std::isfinite(seconds) && seconds > 0) return seconds;
  return std::nullopt;
}

}  // namespace orvitel
