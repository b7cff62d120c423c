#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time of
// day. Conversions are done here by hand (proleptic Gregorian calendar, no
// time zone) so that both targets compute the same values.

#include <cstdint>

namespace orvitel {

using TDateTime = double;

inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr int64_t kMsPerDay = 86400000;
inline constexpr TDateTime kOneSecond = 1.0 / 86400.0;
inline constexpr TDateTime kOneMillisecond = 1.0 / 86400000.0;
// The calendar's range: 0001-01-01 00:00 up to the end of 9999-12-31.
inline constexpr TDateTime kFirstDateTime = -693593.0;
inline constexpr TDateTime kEndDateTime = 2958466.0;

struct CivilDateTime {
  int Year = 1899;
  int Month = 12;
  int Day = 30;
  int Hour = 0;
  int Minute = 0;
  int Second = 0;
  int Millisecond = 0;
  int DayOfWeek = 7;  // 1 = Sunday ... 7 = Saturday, as the pictures' "ddd" need
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Whole days since 1899-12-30 for a real date of years 1..9999; false otherwise.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Fraction of a day; false unless 0<=h<24, 0<=m<60, 0<=s<60, 0<=ms<1000.
bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& result);

// The civil date of a whole day number (days since 1899-12-30).
CivilDateTime DecodeDayNumber(int64_t dayNumber);

// Milliseconds since 1899-12-30, rounded half to even.
int64_t DateTimeToMilliseconds(TDateTime value);

// The value rounded to whole milliseconds, then split: the date part is the
// millisecond count divided by one day truncated toward zero, the time part
// the absolute remainder. So a negative value shows its magnitude as the time
// of day, on the date of its whole days.
CivilDateTime DecodeDateTime(TDateTime value);

// The whole-day part, truncated toward zero.
int64_t WholeDays(TDateTime value);

// Whole milliseconds or seconds as a fraction of days, and back, divided and
// multiplied step by step (hours, minutes, seconds) in extended precision:
// one division by the day's length rounds differently in the last bit.
double MillisecondsToDays(int32_t milliseconds);
double SecondsToDays(int32_t seconds);
long double DaysToMilliseconds(double days);
long double DaysToSeconds(double days);

// True when the value's whole part fits a signed 64-bit integer; false for
// NaN and infinities.
bool FitsInt64(long double value);

// Round half to even, as the run-time library rounds. A value outside the
// 64-bit range, or NaN, throws Exception.
int64_t RoundHalfEven(long double value);

}  // namespace orvitel
