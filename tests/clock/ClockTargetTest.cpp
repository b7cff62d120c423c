#include <gtest/gtest.h>

#include <limits>

#include "TestDates.h"
#include "clock/ClockTarget.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

using testing::Day;

TEST(ClockTarget, OnlyDatesFromTheBuildDayToTwentyYearsOnArePlausible) {
  const TDateTime build = Day(2024, 6, 1) + 0.6;  // built in the afternoon
  const TDateTime lastSecond = 86399 * kOneSecond;
  struct Row {
    const char* legend;
    TDateTime build;
    TDateTime target;
    ClockTarget expected;
  } rows[] = {
      {"the build day's first moment", build, Day(2024, 6, 1), ClockTarget::Plausible},
      {"the evening before", build, Day(2024, 5, 31) + 0.9, ClockTarget::BeforeBuild},
      {"week-number rollover, 1024 weeks back", build, Day(2024, 6, 1) - 7168,
       ClockTarget::BeforeBuild},
      {"today", build, Day(2026, 12, 16) + 0.5, ClockTarget::Plausible},
      {"the last second twenty years on", build, Day(2044, 6, 1) + lastSecond,
       ClockTarget::Plausible},
      {"the day after", build, Day(2044, 6, 2), ClockTarget::TooFarAhead},
      {"a year \"99\" read as 2099", build, Day(2099, 6, 1), ClockTarget::TooFarAhead},
      {"built on 29 February, no such day twenty years on", Day(2080, 2, 29),
       Day(2100, 2, 28) + lastSecond, ClockTarget::Plausible},
      {"and the day after that", Day(2080, 2, 29), Day(2100, 3, 1), ClockTarget::TooFarAhead},
      {"no number at all", build, std::numeric_limits<double>::quiet_NaN(),
       ClockTarget::BeforeBuild},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CheckClockTarget(row.target, row.build), row.expected) << row.legend;
}

TEST(ClockTarget, RefusalLineSaysWhichBoundTheDateBreaks) {
  const RegionalSettings regional = RegionalSettings::Russian();
  const TDateTime build = Day(2024, 6, 1);
  EXPECT_EQ(ClockRefusalLogText(ClockTarget::BeforeBuild, Day(2004, 10, 16) + 0.5, build, regional),
            Cp1251("Время не скорректировано: дата по GPS 16.10.2004 раньше даты сборки "
                   "программы 01.06.2024"));
  EXPECT_EQ(ClockRefusalLogText(ClockTarget::TooFarAhead, Day(2099, 5, 17), build, regional),
            Cp1251("Время не скорректировано: дата по GPS 17.05.2099 позже даты сборки "
                   "программы 01.06.2024 более чем на 20 лет"));
  EXPECT_EQ(ClockRefusalLogText(ClockTarget::Plausible, build, build, regional), "");
}

}  // namespace
}  // namespace orvitel
