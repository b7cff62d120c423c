// Power events: the journal, and the clock set from the GPS measurement when
// the PC asks to suspend. The machine's own clock is never touched: the fake
// platform records what would have been set.

#include <gtest/gtest.h>

#include "CycleFixture.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

using testing::At;
using testing::CycleFixture;
using testing::May17;

constexpr uintptr_t kQuerySuspend = 0;  // before Vista
constexpr uintptr_t kSuspend = 4;       // Vista and later send only this one

// Berlin: one hour east of UTC in winter, two in summer.
constexpr TimeZoneBiases kBerlinWinter{
    .Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Standard};
// With daylight time in effect both biases add up: -60 + -60 = -120 minutes, so 12:00 local is
// 10:00 UTC.
constexpr TimeZoneBiases kBerlinSummer{
    .Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Daylight};

// The regional settings are put in place before MakeForm, and FSyncTimeDate is switched on after
// it because the setting belongs to the form just made. A test that calls MakeForm again has to
// switch it on again.
struct PowerEvents : CycleFixture {
  PowerEvents() {
    platform.RegionalValue = RegionalSettings::Russian();
    MakeForm();
    form->Settings.FSyncTimeDate = true;
  }
};

// With the switch off a suspend request does not even discard the measurement: the offset and the
// 500 samples survive, and the journal stays empty.
TEST_F(PowerEvents, SwitchedOffEverythingStaysAsItWas) {
  form->Settings.FSyncTimeDate = false;
  form->Clock.FClockOffset = 0.001;
  form->Clock.FOffsetSamples = 500;
  form->WMPowerBroadcast(kQuerySuspend);
  form->WMPowerBroadcast(7);
  EXPECT_TRUE(form->Captions.ListBox1.empty());
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(platform.SystemTimesSet.empty());
  EXPECT_EQ(form->Clock.FClockOffset, 0.001);
  EXPECT_EQ(form->Clock.FOffsetSamples, 500);
}

TEST_F(PowerEvents, OtherEventsAreOnlyJournaled) {
  form->Clock.FClockOffset = 0.001;
  form->Clock.FOffsetSamples = 500;
  form->WMPowerBroadcast(7);
  // The event number is journaled as a signed value, so the largest uintptr_t reads as -1.
  form->WMPowerBroadcast(static_cast<uintptr_t>(-1));
  EXPECT_EQ(form->Captions.ListBox1,
            (std::vector<std::string>{"17.05.2024 13:45:01 7", "17.05.2024 13:45:01 -1"}));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(platform.SystemTimesSet.empty());
  EXPECT_EQ(form->Clock.FOffsetSamples, 500);
}

// The limit is strict: 100 samples are too few and 101 are enough. Every suspend request is
// journaled and resets the offset and the count, whether or not it corrected the clock, so each
// row has to set both again.
TEST_F(PowerEvents, SuspendRequestCorrectsOnlyAfterMoreThanAHundredSamples) {
  struct Row {
    int32_t samples;
    bool corrects;
  } rows[] = {{0, false}, {100, false}, {101, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.samples);
    platform.SystemTimesSet.clear();
    form->Clock.FClockOffset = 30 * kOneSecond;
    form->Clock.FOffsetSamples = row.samples;
    form->WMPowerBroadcast(kQuerySuspend);
    EXPECT_EQ(form->Captions.ListBox1.back(), "17.05.2024 13:45:01 0");
    EXPECT_EQ(platform.SystemTimesSet.size(), row.corrects ? 1u : 0u);
    EXPECT_EQ(form->Clock.FClockOffset, 0);
    EXPECT_EQ(form->Clock.FOffsetSamples, 0);
  }
  // 13:45:01.250 local + 30 s, Moscow: 10:45:31 UTC.
  const SystemTimeFields& set = platform.SystemTimesSet.at(0);
  // The list is cleared at the start of each row, so this entry comes from the row with 101
  // samples. The 250 ms of 13:45:31.250 are dropped, not rounded.
  EXPECT_EQ(set.wYear, 2024);
  EXPECT_EQ(set.wMonth, 5);
  EXPECT_EQ(set.wDay, 17);
  EXPECT_EQ(set.wHour, 10);
  EXPECT_EQ(set.wMinute, 45);
  EXPECT_EQ(set.wSecond, 31);
  EXPECT_EQ(set.wMilliseconds, 0);
  // 17 May 2024 was a Friday, so zero means the weekday is left unfilled. Windows ignores this
  // field when setting the system time.
  EXPECT_EQ(set.wDayOfWeek, 0);
  const std::vector<std::string> lines = LogLines();
  // Both lines belong to the single correction; the rows with too few samples logged nothing.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "17.05.2024 13:45:01: " + Cp1251("Скорректировано время на 0 дней, 0:00:30"));
  // The fake only records the requested time and leaves its own clock alone, so the line written
  // after the correction has the same stamp as the one before it.
  EXPECT_EQ(lines[1], "17.05.2024 13:45:01: " + Cp1251("После корректировки времени"));
}

TEST_F(PowerEvents, CorrectionLogShowsWholeDaysWithTheirSign) {
  const std::pair<double, std::string> rows[] = {
      {-0.25, Cp1251("Скорректировано время на 0 дней, 6:00:00")},
      {-1.25, Cp1251("Скорректировано время на -1 дней, 6:00:00")},
  };
  for (const auto& [offset, text] : rows) {
    form->Clock.FClockOffset = offset;
    form->Clock.FOffsetSamples = 101;
    form->WMPowerBroadcast(kQuerySuspend);
  }
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "17.05.2024 13:45:01: " + rows[0].second);
  EXPECT_EQ(lines[2], "17.05.2024 13:45:01: " + rows[1].second);
  ASSERT_EQ(platform.SystemTimesSet.size(), 2u);
  EXPECT_EQ(platform.SystemTimesSet[0].wHour, 4);  // 13:45 - 6 h - 3 h
  // 13:45 on the 17th less 1 day 6 h is 7:45 on the 16th, and 4:45 UTC after taking off Moscow's 3
  // h.
  EXPECT_EQ(platform.SystemTimesSet[1].wDay, 16);
}

// The fake records the attempt even when it reports failure. Both log lines are still written and
// the samples are still dropped, so the log shows that a correction was tried, not that the system
// accepted it.
TEST_F(PowerEvents, RefusedClockChangeGoesUnnoticed) {
  platform.SetSystemTimeResult = false;
  form->Clock.FClockOffset = kOneSecond;
  form->Clock.FOffsetSamples = 1000;
  form->WMPowerBroadcast(kQuerySuspend);
  EXPECT_EQ(platform.SystemTimesSet.size(), 1u);
  EXPECT_EQ(LogLines().size(), 2u);
  EXPECT_EQ(form->Clock.FOffsetSamples, 0);
}

// UTC is local time plus Bias, plus DaylightBias only while daylight time is in effect. West of
// UTC that is 300 - 60 = 240 minutes, which takes 22:30:15 on the 17th to 2:30:15 on the 18th. The
// winter row goes back 140 days from 17 May 2024, to 29 December 2023.
TEST_F(PowerEvents, SetClockConvertsWithTheBiasInEffect) {
  struct Row {
    const char* legend;
    TimeZoneBiases zone;
    TDateTime local;
    uint16_t day, hour, minute, second;
  } rows[] = {
      {"fraction of a second dropped", {.Bias = -180}, At(May17(), 12, 0, 0, 600), 17, 9, 0, 0},
      {"summer: the daylight bias", kBerlinSummer, At(May17(), 12, 0, 0), 17, 10, 0, 0},
      {"winter: the standard bias", kBerlinWinter, At(May17() - 140, 12, 0, 0), 29, 11, 0, 0},
      {"no daylight time: a daylight bias given is left out",
       {.Bias = -180, .DaylightBias = -60},
       At(May17(), 12, 0, 0),
       17,
       9,
       0,
       0},
      {"west of UTC into the next day",
       {.Bias = 300, .DaylightBias = -60, .InEffect = ZoneTime::Daylight},
       At(May17(), 22, 30, 15),
       18,
       2,
       30,
       15},
  };
  for (const Row& row : rows) {
    platform.SystemTimesSet.clear();
    platform.Zone = row.zone;
    EXPECT_TRUE(form->SetClock(row.local)) << row.legend;
    ASSERT_EQ(platform.SystemTimesSet.size(), 1u) << row.legend;
    const SystemTimeFields& set = platform.SystemTimesSet[0];
    EXPECT_EQ(set.wDay, row.day) << row.legend;
    EXPECT_EQ(set.wHour, row.hour) << row.legend;
    EXPECT_EQ(set.wMinute, row.minute) << row.legend;
    EXPECT_EQ(set.wSecond, row.second) << row.legend;
    EXPECT_EQ(set.wMilliseconds, 0) << row.legend;
  }
  // SetClock returns what the platform reported, so a refusal reaches a direct caller even though
  // the suspend path does not show it.
  platform.SetSystemTimeResult = false;
  EXPECT_FALSE(form->SetClock(At(May17(), 12, 0, 0)));
}

TEST_F(PowerEvents, InADaylightZoneTheTrueOffsetIsShownAndTheClockSetAsBefore) {
  // The PC clock runs 95 s slow; the cycle measures it, the suspend sets the
  // clock to the GPS time plus the PC time since that sample: 10:46:41 UTC
  // in either season, as it always was. What changed is what is shown: the
  // 95 s, not an hour more in winter.
  struct Row {
    const char* legend;
    TimeZoneBiases zone;
    TDateTime day;
    int localHour;
  } rows[] = {
      {"summer", kBerlinSummer, May17(), 12},
      {"winter", kBerlinWinter, May17() - 140, 11},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    // A new form for each season starts with no samples, so the count of 101 below is this row's
    // own.
    MakeForm();
    form->Settings.FSyncTimeDate = true;
    platform.Zone = row.zone;
    platform.SystemTimesSet.clear();
    platform.Clock = At(row.day, row.localHour, 45, 1);
    StartReader();
    const TDateTime gpsUtc = At(row.day, 10, 46, 36);
    // 101 is the smallest count that lets the suspend correct the clock. The PC clock stands still
    // throughout, so each sample measures the same 95 s: in summer 12:46:36 local by GPS against
    // 12:45:01 on the PC.
    for (int i = 0; i < 101; ++i) {
      Fix(gpsUtc, "0", "0");
      form->Timer2Timer();
    }
    form->Timer1Timer();
    // The caption holds the sign of the offset, its size and the number of samples.
    EXPECT_EQ(form->Captions.Label4, "1    , 0:01:35    101");
    EXPECT_NE(form->Captions.Label1.find(DateToStr(row.day, form->Regional()) + " " +
                                         std::to_string(row.localHour) + ":46:36"),
              std::string::npos)
        << form->Captions.Label1;

    // The measured offset is applied to the PC time at the suspend, not at the last sample. In
    // summer 12:45:06 + 95 s = 12:46:41 local, or 10:46:41 UTC.
    platform.Advance(5000);
    form->WMPowerBroadcast(kSuspend);
    ASSERT_EQ(platform.SystemTimesSet.size(), 1u);
    const SystemTimeFields& set = platform.SystemTimesSet[0];
    const CivilDateTime date = DecodeDateTime(row.day);
    EXPECT_EQ(set.wMonth, date.Month);
    EXPECT_EQ(set.wDay, date.Day);
    EXPECT_EQ(set.wHour, 10);
    EXPECT_EQ(set.wMinute, 46);
    EXPECT_EQ(set.wSecond, 41);
    const std::vector<std::string> lines = LogLines();
    // Counted from the end, the correction is the last line but one, followed by the line written
    // after it. This holds however many lines came earlier.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find(Cp1251("Скорректировано время на 0 дней, 0:01:35")),
              std::string::npos)
        << lines[lines.size() - 2];
  }
}

// Both events take the same path. Resetting the samples is what keeps a pair from applying the
// offset twice: the second event finds 0 samples, below the limit.
TEST_F(PowerEvents, EitherSuspendEventCorrectsAndTheSecondOfAPairFindsTooFewSamples) {
  for (const uintptr_t event : {kQuerySuspend, kSuspend}) {
    SCOPED_TRACE(event);
    platform.SystemTimesSet.clear();
    form->Clock.FClockOffset = 30 * kOneSecond;
    form->Clock.FOffsetSamples = 101;
    form->WMPowerBroadcast(event);
    EXPECT_EQ(platform.SystemTimesSet.size(), 1u);
    EXPECT_EQ(form->Clock.FOffsetSamples, 0);
    EXPECT_EQ(form->Clock.FClockOffset, 0);
  }
  // A system that sends both: the query corrects, the suspend finds nothing.
  platform.SystemTimesSet.clear();
  form->Clock.FClockOffset = 30 * kOneSecond;
  form->Clock.FOffsetSamples = 101;
  form->WMPowerBroadcast(kQuerySuspend);
  form->WMPowerBroadcast(kSuspend);
  EXPECT_EQ(platform.SystemTimesSet.size(), 1u);
  // The journal is not cleared between the parts: the first two entries come from the loop and the
  // last two from the pair. The suspend that corrected nothing is journaled too.
  EXPECT_EQ(form->Captions.ListBox1,
            (std::vector<std::string>{"17.05.2024 13:45:01 0", "17.05.2024 13:45:01 4",
                                      "17.05.2024 13:45:01 0", "17.05.2024 13:45:01 4"}));
}

TEST_F(PowerEvents, ADateThatCannotBeTrueIsRefusedWithAReason) {
  // The date is judged against FBuildDate, so it is pinned to 1 May 2024 to give both rows a known
  // reference.
  TryEncodeDate(2024, 5, 1, form->FBuildDate);
  struct Row {
    const char* legend;
    double offsetDays;
    const char* why;
  } rows[] = {
      {"week-number rollover: 1024 weeks back", -7168, "01.10.2004 раньше даты сборки"},
      {"year \"99\" taken as 2099", 27393, "17.05.2099 позже даты сборки"},
  };
  // 1024 weeks are 7168 days, which takes 17 May 2024 back to 1 October 2004. 27393 days are 75
  // years with 18 leap days, ending on 17 May 2099. A refusal also discards the measurement, so
  // the same bad offset is not tried again at the next suspend.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    form->Clock.FClockOffset = row.offsetDays;
    form->Clock.FOffsetSamples = 500;
    form->WMPowerBroadcast(kSuspend);
    EXPECT_TRUE(platform.SystemTimesSet.empty());
    EXPECT_EQ(form->Clock.FOffsetSamples, 0);
    EXPECT_EQ(form->Clock.FClockOffset, 0);
    EXPECT_EQ(form->Captions.ListBox1.back(), "17.05.2024 13:45:01 4");
  }
  // Level 1: the refusal is logged where corrections are not.
  const std::vector<std::string> lines = LogLines();
  // One line for each refusal: the line that follows a correction is not written here.
  ASSERT_EQ(lines.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_NE(lines[i].find(Cp1251("Время не скорректировано: дата по GPS ") + Cp1251(rows[i].why)),
              std::string::npos)
        << lines[i];
  // A message whose level equals the threshold is still written, so the third refusal adds a line
  // even at the lowest setting that logs anything.
  form->Settings.FLogLevel = 1;
  form->Clock.FClockOffset = -7168;
  form->Clock.FOffsetSamples = 500;
  form->WMPowerBroadcast(kSuspend);
  EXPECT_EQ(LogLines().size(), 3u);
}

}  // namespace
}  // namespace orvitel
