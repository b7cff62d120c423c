#include "platform/posix/PosixLocalTime.h"

#include "platform/posix/PosixTimeZone.h"

namespace orvitel {
namespace {

constexpr long long kSecondsADay = 86400;
// How far ahead an offset change is looked for; the span is worked out
// again when it runs out.
constexpr time_t kSpanHorizon = 24 * 3600;

// Days from 1970-01-01 to the date, by the proleptic Gregorian calendar:
// years of 400 years (146097 days) starting on 1 March, so that the leap
// day is the last day of its year.
void CivilFromDays(long long days, int& year, int& month, int& day) {
  days += 719468;  // from 0000-03-01
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 is March
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool SameFields(const struct tm& a, const struct tm& b) {
  return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
         a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

}  // namespace

struct tm CivilTime(long long seconds) {
  long long days = seconds / kSecondsADay;
  long long inDay = seconds % kSecondsADay;
  if (inDay < 0) {
    inDay += kSecondsADay;
    --days;
  }
  struct tm fields {};
  int year = 0, month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = static_cast<int>(inDay / 3600);
  fields.tm_min = static_cast<int>(inDay / 60 % 60);
  fields.tm_sec = static_cast<int>(inDay % 60);
  return fields;
}

struct tm PosixLocalTime::At(time_t moment) {
  std::lock_guard<std::mutex> guard(FLock);
  if (FKnown && !FAskLibrary && moment >= FFrom && moment < FUntil) {
    struct tm local = CivilTime(static_cast<long long>(moment) + FOffset);
    local.tm_gmtoff = FOffset;
    return local;
  }
  struct tm local {};
  localtime_r(&moment, &local);
  if (FKnown && FAskLibrary) return local;
  FKnown = true;
  FAskLibrary = !SameFields(CivilTime(static_cast<long long>(moment) + local.tm_gmtoff), local);
  FOffset = local.tm_gmtoff;
  FFrom = moment;
  FUntil = NextOffsetChange(moment, kSpanHorizon).value_or(moment + kSpanHorizon);
  return local;
}

void PosixLocalTime::Forget() {
  std::lock_guard<std::mutex> guard(FLock);
  FKnown = false;
  FAskLibrary = false;
}

}  // namespace orvitel
