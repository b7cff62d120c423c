#include "SubtitleLength.h"

#include <cmath>

#include "core/DateTime.h"
#include "core/Numbers.h"

namespace orvitel::tools {
namespace {

constexpr int64_t kMsPerSecond = 1000;

}  // namespace

std::optional<int64_t> WholeSecondsCovering(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > static_cast<double>(kLongestVideoSeconds))
    return std::nullopt;
  const auto ms = static_cast<int64_t>(std::llround(seconds * kMsPerSecond));
  return (ms + kMsPerSecond - 1) / kMsPerSecond;
}

SubtitleLength ChooseLength(std::optional<int32_t> givenSeconds, std::optional<double> videoSeconds,
                            double settingDays) {
  if (givenSeconds) return {SecondsToDays(*givenSeconds), *givenSeconds, LengthSource::Given};
  if (videoSeconds) {
    if (const auto whole = WholeSecondsCovering(*videoSeconds))
      return {SecondsToDays(static_cast<int32_t>(*whole)), *whole, LengthSource::Video};
  }
  // The setting as the program holds it, so the subtitles match its own.
  return {settingDays, RoundHalfEven(DaysToSeconds(settingDays)), LengthSource::Setting};
}

}  // namespace orvitel::tools
