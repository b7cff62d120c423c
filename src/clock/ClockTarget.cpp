#include "clock/ClockTarget.h"

#include <algorithm>
#include <cmath>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

// The day after the last allowed one.
TDateTime EndOfAllowedDays(TDateTime buildDay) {
  const CivilDateTime build = DecodeDayNumber(static_cast<int64_t>(buildDay));
  const int year = build.Year + kClockYearsAfterBuild;
  const int day = std::min(build.Day, DaysInMonth(year, build.Month));
  TDateTime last = 0;
  if (!TryEncodeDate(year, build.Month, day, last)) return kEndDateTime;
  return last + 1;
}

}  // namespace

ClockTarget CheckClockTarget(TDateTime target, TDateTime buildDate) {
  const TDateTime buildDay = std::floor(buildDate);
  if (!(target >= buildDay)) return ClockTarget::BeforeBuild;
  if (!(target < EndOfAllowedDays(buildDay))) return ClockTarget::TooFarAhead;
  return ClockTarget::Plausible;
}

std::string ClockRefusalLogText(ClockTarget check, TDateTime target, TDateTime buildDate,
                                const RegionalSettings& regional) {
  const std::string head =
      Cp1251("Время не скорректировано: дата по GPS ") + DateToStr(target, regional);
  const std::string build = Cp1251(" даты сборки программы ") + DateToStr(buildDate, regional);
  switch (check) {
    case ClockTarget::BeforeBuild:
      return head + Cp1251(" раньше") + build;
    case ClockTarget::TooFarAhead:
      return head + Cp1251(" позже") + build + Cp1251(" более чем на ") +
             std::to_string(kClockYearsAfterBuild) + Cp1251(" лет");
    case ClockTarget::Plausible:
      break;
  }
  return std::string();
}

}  // namespace orvitel
