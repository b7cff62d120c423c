#pragma once
// The proleptic Gregorian calendar by a closed formula (days from a civil
// date through 400-year eras), a different road from the code's cycle counts.

#include <cstdint>

namespace orvitel::fuzz {

inline bool ReferenceLeapYear(int64_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

inline int ReferenceDaysInMonth(int64_t year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && ReferenceLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1899-12-30 of a real date.
inline int64_t ReferenceDayNumber(int64_t year, int month, int day) {
  // Years start in March here, so that the leap day ends a year.
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  constexpr int64_t kEraDaysTo18991230 = 693899;  // 0000-03-01 to 1899-12-30
  return era * 146097 + dayOfEra - kEraDaysTo18991230;
}

// 0 = Sunday; 1899-12-30 was a Saturday.
inline int ReferenceDayOfWeek(int64_t dayNumber) {
  return static_cast<int>(((dayNumber + 6) % 7 + 7) % 7);
}

}  // namespace orvitel::fuzz
