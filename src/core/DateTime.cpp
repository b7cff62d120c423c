#include "core/DateTime.h"

#include <cmath>
#include <cstdlib>

#include "core/Errors.h"

namespace orvitel {
namespace {

// Days from 0001-01-01 (day 0) to 1899-12-30.
constexpr int64_t kDaysTo18991230 = 693593;

int64_t DaysBeforeYear(int64_t year) {
  const int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

constexpr int kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  const int leap = IsLeapYear(year) ? 1 : 0;
  return kCumulativeDays[leap][month] - kCumulativeDays[leap][month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > DaysInMonth(year, month)) return false;
  const int leap = IsLeapYear(year) ? 1 : 0;
  const int64_t days = DaysBeforeYear(year) + kCumulativeDays[leap][month - 1] + day - 1;
  result = static_cast<double>(days - kDaysTo18991230);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      millisecond < 0 || millisecond >= 1000)
    return false;
  const int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  result = static_cast<double>(ms) / static_cast<double>(kMsPerDay);
  return true;
}

CivilDateTime DecodeDayNumber(int64_t dayNumber) {
  CivilDateTime c;
  int64_t days = dayNumber + kDaysTo18991230;  // days since 0001-01-01
  if (days < 0) days = 0;                      // no calendar before year 1
  // 400-year cycles hold 146097 days; then 100-, 4- and 1-year cycles.
  int64_t y400 = days / 146097;
  days %= 146097;
  int64_t y100 = days / 36524;
  if (y100 == 4) y100 = 3;
  days -= y100 * 36524;
  const int64_t y4 = days / 1461;
  days %= 1461;
  int64_t y1 = days / 365;
  if (y1 == 4) y1 = 3;
  days -= y1 * 365;
  c.Year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int leap = IsLeapYear(c.Year) ? 1 : 0;
  int month = 1;
  while (month < 12 && days >= kCumulativeDays[leap][month]) ++month;
  c.Month = month;
  c.Day = static_cast<int>(days - kCumulativeDays[leap][month - 1]) + 1;
  // 1899-12-30 was a Saturday.
  int64_t dow = (dayNumber % 7 + 7 + 6) % 7;  // 0 = Sunday
  c.DayOfWeek = static_cast<int>(dow) + 1;
  return c;
}

bool FitsInt64(long double value) {
  // 2^63 - 1 is exact in the 64-bit mantissa of the extended type.
  constexpr long double kLimit = 9223372036854775807.0L;
  return std::fabs(value) < kLimit;
}

int64_t RoundHalfEven(long double value) {
  // Beyond 64 bits (or NaN) there is no whole number to give: an error, as
  // the run-time library raises, rather than a meaningless cast.
  if (!FitsInt64(value)) throw Exception("Invalid floating point operation");
  return static_cast<int64_t>(std::nearbyintl(value));  // default mode rounds to even
}

int64_t DateTimeToMilliseconds(TDateTime value) {
  return RoundHalfEven(static_cast<long double>(value) * static_cast<long double>(kMsPerDay));
}

CivilDateTime DecodeDateTime(TDateTime value) {
  const int64_t ms = DateTimeToMilliseconds(value);
  const int64_t dayNumber = ms / kMsPerDay;
  int64_t timeMs = std::llabs(ms) % kMsPerDay;
  CivilDateTime c = DecodeDayNumber(dayNumber);
  c.Hour = static_cast<int>(timeMs / 3600000);
  timeMs %= 3600000;
  c.Minute = static_cast<int>(timeMs / 60000);
  timeMs %= 60000;
  c.Second = static_cast<int>(timeMs / 1000);
  c.Millisecond = static_cast<int>(timeMs % 1000);
  return c;
}

int64_t WholeDays(TDateTime value) { return static_cast<int64_t>(std::trunc(value)); }

double MillisecondsToDays(int32_t milliseconds) {
  return static_cast<double>(static_cast<long double>(milliseconds) / 24 / 3600 / 1000);
}

double SecondsToDays(int32_t seconds) {
  return static_cast<double>(static_cast<long double>(seconds) / 24 / 3600);
}

long double DaysToMilliseconds(double days) {
  return static_cast<long double>(days) * 24 * 3600 * 1000;
}

long double DaysToSeconds(double days) { return static_cast<long double>(days) * 24 * 3600; }

}  // namespace orvitel
