#include <gtest/gtest.h>

#include <cmath>

#include "core/DateTime.h"
#include "core/Errors.h"

namespace orvitel {
namespace {

struct DateRow {
  const char* legend;
  int year, month, day;
  double dayNumber;
};

TEST(DateTime, CivilDatesAndDayNumbersRoundTrip) {
  const DateRow rows[] = {
      {"the base date", 1899, 12, 30, 0},
      {"the day after the base", 1899, 12, 31, 1},
      {"before the base", 1899, 12, 29, -1},
      {"first day of 1900, no leap year", 1900, 1, 1, 2},
      {"1 March 1900 (no 29 Feb 1900)", 1900, 3, 1, 61},
      {"leap day 2000 (divisible by 400)", 2000, 2, 29, 36585},
      {"leap day 2024", 2024, 2, 29, 45351},
      {"a spring day of 2025", 2025, 3, 15, 45731},
      {"last day of 2099", 2099, 12, 31, 73050},
      {"first day of year 1", 1, 1, 1, -693593},
      {"last day of year 9999", 9999, 12, 31, 2958465},
  };
  for (const DateRow& row : rows) {
    TDateTime value = -1e9;
    ASSERT_TRUE(TryEncodeDate(row.year, row.month, row.day, value)) << row.legend;
    EXPECT_EQ(value, row.dayNumber) << row.legend;
    const CivilDateTime c = DecodeDayNumber(static_cast<int64_t>(row.dayNumber));
    EXPECT_EQ(c.Year, row.year) << row.legend;
    EXPECT_EQ(c.Month, row.month) << row.legend;
    EXPECT_EQ(c.Day, row.day) << row.legend;
  }
}

TEST(DateTime, RejectsDatesThatDoNotExist) {
  const int rows[][3] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 4, 31}, {2024, 13, 1},
                         {2024, 0, 1},  {2024, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& r : rows) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(r[0], r[1], r[2], value)) << r[0] << "-" << r[1] << "-" << r[2];
  }
}

TEST(DateTime, TimeOfDayAndDayBoundaries) {
  TDateTime t = 0;
  ASSERT_TRUE(TryEncodeTime(23, 59, 59, 999, t));
  EXPECT_EQ(DateTimeToMilliseconds(t), 86399999);
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(12, 60, 0, 0, t));
  EXPECT_FALSE(TryEncodeTime(12, 0, 60, 0, t));
  EXPECT_FALSE(TryEncodeTime(12, 0, 0, 1000, t));

  // 23:59:59.9996 rounds up into the next day.
  const CivilDateTime c = DecodeDateTime(45351.0 + 86399999.6 / 86400000.0);
  EXPECT_EQ(c.Day, 1);
  EXPECT_EQ(c.Month, 3);
  EXPECT_EQ(c.Hour, 0);
  EXPECT_EQ(c.Millisecond, 0);
}

TEST(DateTime, MillisecondsRoundHalfToEven) {
  EXPECT_EQ(RoundHalfEven(2.5L), 2);
  EXPECT_EQ(RoundHalfEven(3.5L), 4);
  EXPECT_EQ(RoundHalfEven(-2.5L), -2);
  EXPECT_EQ(DateTimeToMilliseconds(1.0), 86400000);
}

TEST(DateTime, RoundingOutOfRangeIsAnErrorNotAWrap) {
  EXPECT_THROW(RoundHalfEven(1e30L), Exception);
  EXPECT_THROW(RoundHalfEven(-1e30L), Exception);
  EXPECT_THROW(RoundHalfEven(std::nanl("")), Exception);
  EXPECT_THROW(DateTimeToMilliseconds(1e300), Exception);
  EXPECT_EQ(RoundHalfEven(-9.1e18L), -9100000000000000000LL);
}

TEST(DateTime, NegativeValuesShowTheirMagnitudeAsTimeOfDay) {
  // -0.25 day: base date, 06:00; -1.25 day: the day before, 06:00.
  CivilDateTime c = DecodeDateTime(-0.25);
  EXPECT_EQ(c.Day, 30);
  EXPECT_EQ(c.Hour, 6);
  c = DecodeDateTime(-1.25);
  EXPECT_EQ(c.Day, 29);
  EXPECT_EQ(c.Hour, 6);
  EXPECT_EQ(WholeDays(-1.25), -1);
  EXPECT_EQ(WholeDays(-0.25), 0);
}

TEST(DateTime, DayOfWeek) {
  EXPECT_EQ(DecodeDayNumber(0).DayOfWeek, 7);      // 1899-12-30, Saturday
  EXPECT_EQ(DecodeDayNumber(45731).DayOfWeek, 7);  // 2025-03-15, Saturday
  EXPECT_EQ(DecodeDayNumber(45351).DayOfWeek, 5);  // 2024-02-29, Thursday
  EXPECT_EQ(DecodeDayNumber(-1).DayOfWeek, 6);     // Friday
}

}  // namespace
}  // namespace orvitel
