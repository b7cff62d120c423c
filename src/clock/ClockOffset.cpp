#include "clock/ClockOffset.h"

#include <cmath>

#include "core/Cp1251.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr long double kMinutesPerDay = 1440.0L;

long double BiasDays(int32_t bias) { return static_cast<long double>(bias) / kMinutesPerDay; }

}  // namespace

long double ZoneOffsetDays(int32_t biasInEffect) { return -BiasDays(biasInEffect); }

double MeasureClockOffset(long double zoneOffsetDays, TDateTime gpsTime, TDateTime now) {
  return static_cast<double>(zoneOffsetDays + static_cast<long double>(gpsTime) -
                             static_cast<long double>(now));
}

std::string ClockOffsetCaption(double offset, int32_t samples, const RegionalSettings& regional) {
  const int sign = offset > 0 ? 1 : (offset < 0 ? -1 : 0);
  return IntToStr(sign) + "    , " + TimeToStr(std::fabs(offset), regional) + "    " +
         IntToStr(samples);
}

std::string ClockCorrectionLogText(double offset, const RegionalSettings& regional) {
  return Cp1251("Скорректировано время на ") + IntToStr(WholeDays(offset)) + Cp1251(" дней, ") +
         TimeToStr(std::fabs(offset), regional);
}

std::optional<CivilDateTime> LocalTimeToUtcFields(TDateTime localTime, int32_t biasInEffect) {
  const TDateTime utc =
      static_cast<TDateTime>(static_cast<long double>(localTime) + BiasDays(biasInEffect));
  // Before the base date the day number no longer decodes as a calendar date.
  if (!(utc >= 0 && utc < kEndDateTime)) return std::nullopt;
  CivilDateTime fields = DecodeDateTime(utc);
  fields.Millisecond = 0;
  return fields;
}

}  // namespace orvitel
