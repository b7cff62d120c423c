#include "gps/WeekRollover.h"

#include <cmath>

namespace orvitel {
namespace {

constexpr int kCenturyYears = 100;

// The same day of the year a century earlier; the day itself when that day
// has no twin (only 29 February 2000 could lack one, and it never gets here).
TDateTime CenturyEarlier(TDateTime date) {
  const CivilDateTime civil = DecodeDateTime(date);
  TDateTime earlier = 0;
  if (!TryEncodeDate(civil.Year - kCenturyYears, civil.Month, civil.Day, earlier)) return date;
  return earlier + (date - std::floor(date));
}

}  // namespace

TDateTime MapRolloverDate(TDateTime date, TDateTime buildDate) {
  if (buildDate <= 0) return date;
  const TDateTime windowStart = buildDate - kBuildDateSlackDays;
  const TDateTime windowEnd = windowStart + kRolloverDays;
  if (date >= windowStart && date < windowEnd) return date;
  if (date >= windowEnd) date = CenturyEarlier(date);
  if (date < windowStart) {
    const double periods = std::ceil((windowStart - date) / kRolloverDays);
    date += periods * kRolloverDays;
  }
  return date;
}

}  // namespace orvitel
