#include <gtest/gtest.h>

#include <limits>

#include "clock/ClockOffset.h"
#include "core/Cp1251.h"
#include "seam/FormPlatform.h"

namespace orvitel {
namespace {

RegionalSettings TwentyFourHourClock() {
  RegionalSettings regional;
  regional.ShortDateFormat = "dd.MM.yyyy";
  regional.LongTimeFormat = "H:mm:ss";
  regional.DecimalSeparator = ',';
  return regional;
}

constexpr double kHour = 1.0 / 24;

TEST(ClockOffset, ZoneOffsetIsTheBiasOfTheTimeInEffect) {
  struct Row {
    const char* legend;
    TimeZoneBiases zone;
    long double expectedHours;
  } rows[] = {
      {"no daylight time: its daylight bias is left out",
       {.Bias = -180, .DaylightBias = -60, .InEffect = ZoneTime::Unknown},
       3},
      {"daylight zone in winter",
       {.Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Standard},
       1},
      {"daylight zone in summer",
       {.Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Daylight},
       2},
      {"west of UTC in summer",
       {.Bias = 300, .DaylightBias = -60, .InEffect = ZoneTime::Daylight},
       -4},
      {"a standard bias of its own",
       {.Bias = 0, .StandardBias = -30, .DaylightBias = -60, .InEffect = ZoneTime::Standard},
       0.5L},
      {"half-hour zone", {.Bias = -330}, 5.5L},
      {"no offset", {}, 0},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(static_cast<double>(ZoneOffsetDays(row.zone.BiasInEffect()) * 24),
                static_cast<double>(row.expectedHours), 1e-12)
        << row.legend;
  }
}

TEST(ClockOffset, MeasuredOffsetIsPositiveWhenThePcClockIsBehind) {
  const long double zone = ZoneOffsetDays(-180);
  const TDateTime gpsUtc = 46000 + 9 * kHour;       // 09:00:00 UTC
  const TDateTime pcBehind = 46000 + 11.5 * kHour;  // 11:30 local, GPS says 12:00
  const TDateTime pcAhead = 46000 + 12 * kHour + 5 * kOneSecond;
  EXPECT_NEAR(MeasureClockOffset(zone, gpsUtc, pcBehind), 0.5 * kHour, 1e-9);
  EXPECT_NEAR(MeasureClockOffset(zone, gpsUtc, pcAhead), -5 * kOneSecond, 1e-9);
  // A GPS time just past midnight UTC against a local clock of the next day.
  EXPECT_NEAR(MeasureClockOffset(ZoneOffsetDays(-600), 46000 + 23 * kHour, 46001 + 9 * kHour), 0,
              1e-9);
}

TEST(ClockOffset, CorrectionLogShowsSignedWholeDaysAndTheRestUnsigned) {
  const RegionalSettings regional = TwentyFourHourClock();
  const std::string head = Cp1251("Скорректировано время на ");
  const std::string days = Cp1251(" дней, ");
  struct Row {
    const char* legend;
    double offset;
    std::string expected;
  } rows[] = {
      {"a quarter day back reads as zero days", -0.25, head + "0" + days + "6:00:00"},
      {"more than a day back keeps the sign on the days", -1.25, head + "-1" + days + "6:00:00"},
      {"a day and a half ahead", 1.5, head + "1" + days + "12:00:00"},
      {"two seconds ahead", 2 * kOneSecond, head + "0" + days + "0:00:02"},
      {"no offset at all", 0, head + "0" + days + "0:00:00"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ClockCorrectionLogText(row.offset, regional), row.expected) << row.legend;
  }
}

TEST(ClockOffset, CaptionShowsSignMagnitudeAndSampleCount) {
  const RegionalSettings regional = TwentyFourHourClock();
  struct Row {
    const char* legend;
    double offset;
    int32_t samples;
    const char* expected;
  } rows[] = {
      {"exactly zero", 0, 1, "0    , 0:00:00    1"},
      {"PC clock two seconds ahead", -2 * kOneSecond, 150, "-1    , 0:00:02    150"},
      {"PC clock behind by more than a day", 1 + 0.5, 7, "1    , 12:00:00    7"},
      {"a few milliseconds behind still counts as positive", 3 * kOneMillisecond, 2,
       "1    , 0:00:00    2"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ClockOffsetCaption(row.offset, row.samples, regional), row.expected) << row.legend;
  }
}

TEST(ClockOffset, LocalTimeBecomesUtcFieldsToTheWholeSecond) {
  TDateTime day = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 5, 17, day));
  struct Row {
    const char* legend;
    TDateTime local;
    int32_t bias;
    int year, month, dayOfMonth, hour, minute, second;
  } rows[] = {
      {"fraction of a second dropped, not rounded", day + 12 * kHour + 600 * kOneMillisecond, -180,
       2024, 5, 17, 9, 0, 0},
      {"back across midnight and a month end", day - 16 + 1.5 * kHour, -180, 2024, 4, 30, 22, 30,
       0},
      {"west of UTC forward into the next day", day + 22 * kHour + 59 * kOneSecond, 240, 2024, 5,
       18, 2, 0, 59},
      {"999 ms is still the same second", day + 999 * kOneMillisecond, 0, 2024, 5, 17, 0, 0, 0},
  };
  for (const Row& row : rows) {
    const auto fields = LocalTimeToUtcFields(row.local, row.bias);
    ASSERT_TRUE(fields.has_value()) << row.legend;
    EXPECT_EQ(fields->Year, row.year) << row.legend;
    EXPECT_EQ(fields->Month, row.month) << row.legend;
    EXPECT_EQ(fields->Day, row.dayOfMonth) << row.legend;
    EXPECT_EQ(fields->Hour, row.hour) << row.legend;
    EXPECT_EQ(fields->Minute, row.minute) << row.legend;
    EXPECT_EQ(fields->Second, row.second) << row.legend;
    EXPECT_EQ(fields->Millisecond, 0) << row.legend;
  }
}

TEST(ClockOffset, TimesOutsideTheCalendarGiveNoFields) {
  EXPECT_FALSE(LocalTimeToUtcFields(-1, 0).has_value());
  EXPECT_FALSE(LocalTimeToUtcFields(0.01, -60).has_value());  // before the base date in UTC
  EXPECT_FALSE(LocalTimeToUtcFields(3e6, 0).has_value());
  EXPECT_FALSE(LocalTimeToUtcFields(1e300, 0).has_value());
  EXPECT_FALSE(LocalTimeToUtcFields(std::numeric_limits<double>::quiet_NaN(), 0).has_value());
  EXPECT_TRUE(LocalTimeToUtcFields(0.5, 0).has_value());
}

}  // namespace
}  // namespace orvitel
