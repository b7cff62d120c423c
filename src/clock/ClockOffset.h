#pragma once
// The offset between GPS time and the PC clock, as the publishing cycle
// measures it and the suspend handler applies it. Local time and UTC are
// converted with the bias in effect at that moment on both sides: the shown
// offset is the true one, and the conversions still cancel.

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"

namespace orvitel {

// A correction needs more fresh samples than this since the last reset.
inline constexpr int32_t kMinSamplesForClockCorrection = 100;

// -bias minutes, in days: local time = UTC + this.
long double ZoneOffsetDays(int32_t biasInEffect);

// GPS time moved into local time, minus the PC clock: positive when the PC
// clock is behind. Worked out in extended precision.
double MeasureClockOffset(long double zoneOffsetDays, TDateTime gpsTime, TDateTime now);

// The offset caption: its sign ("-1", "0", "1"), "    , ", its magnitude as a
// time of day (whole days are not shown), "    ", the sample count.
std::string ClockOffsetCaption(double offset, int32_t samples, const RegionalSettings& regional);

// The log line of a correction: the whole days with their sign, the rest of
// the magnitude as a time of day.
std::string ClockCorrectionLogText(double offset, const RegionalSettings& regional);

// The UTC calendar fields of a local time, to the whole second: the fraction
// of a second is dropped after the value is taken to the millisecond. None
// when the result falls outside 1899-12-30 .. 9999-12-31.
std::optional<CivilDateTime> LocalTimeToUtcFields(TDateTime localTime, int32_t biasInEffect);

}  // namespace orvitel
