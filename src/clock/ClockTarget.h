#pragma once
// Whether a time the GPS measurement would set the clock to can be true.
// Receivers with the week-number rollover fault report dates about 19.6 years
// back, and some report a year "99" that reads as 2099: setting the clock to
// either would do more harm than leaving it alone.

#include <string>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"

namespace orvitel {

// How far past the build date the clock may still be set.
inline constexpr int kClockYearsAfterBuild = 20;

enum class ClockTarget { Plausible, BeforeBuild, TooFarAhead };

// From the start of the build date up to the end of the same calendar day
// kClockYearsAfterBuild years on (28 February for a build on 29 February).
ClockTarget CheckClockTarget(TDateTime target, TDateTime buildDate);

// The log line of a refused correction; empty for a plausible target.
std::string ClockRefusalLogText(ClockTarget check, TDateTime target, TDateTime buildDate,
                                const RegionalSettings& regional);

}  // namespace orvitel
