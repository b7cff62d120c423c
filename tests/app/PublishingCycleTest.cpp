// The 100 ms cycle: live record, clock offset, tray icon, track records and
// the texts for Kestrovan with their shared 10-second re-send window.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "CycleFixture.h"
#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/FileSystem.h"
#include "track/RecordPosition.h"
#include "track/TrackFiles.h"

namespace orvitel {
namespace {

using testing::CycleFixture;
using testing::kKestrovanWindow;
using testing::May17;
using testing::SentCopyData;

struct PublishingCycle : CycleFixture {
  PublishingCycle() {
    platform.RegionalValue.LongTimeFormat = "H:mm:ss";
    MakeForm();
  }

  // The PC clock in UTC: fixes at this time are "exact".
  TDateTime UtcNow() const { return platform.Clock - 3.0 / 24; }

  std::vector<TDateTime> RecordTimes() {
    std::vector<std::unique_ptr<TGpsDataType>> records;
    std::string report;
    const TrackLoadSettings track{form->Settings.FGpsDataDir, form->Settings.FGpsTimeShift,
                                  form->Settings.FVideoFileLength};
    LoadRecords(track, static_cast<int64_t>(May17()), records, report, nullptr);
    std::vector<TDateTime> times;
    for (const auto& record : records) times.push_back(record->LocalTime);
    return times;
  }
};

TEST_F(PublishingCycle, WithoutReaderATickChangesNothing) {
  form->Settings.FTexts[1] = "abc";
  form->Publishing.FSentTexts[2] = "old";
  form->Timer2Timer();
  EXPECT_TRUE(platform.Sent.empty());
  EXPECT_TRUE(platform.TrayCalls.empty());
  EXPECT_EQ(form->Publishing.FGpsData->LocalTime, 0);
  EXPECT_EQ(form->Publishing.FSentTexts[1], "");
  EXPECT_EQ(form->Publishing.FSentTexts[2], "old");
  EXPECT_EQ(form->Publishing.FLastResendTime, 0);
  EXPECT_EQ(form->Captions.Label4, "Label4");
}

TEST_F(PublishingCycle, StaleSampleStillFillsTheRecordAndSendsButMeasuresAndRecordsNothing) {
  StartReader();
  form->FComThread->FStatus = gsNoFix;
  form->Settings.FTexts[1] = "%GpsStatus% %Speed%";
  Tick();
  EXPECT_EQ(form->Publishing.FGpsData->LocalTime, platform.Clock);
  EXPECT_EQ(form->Publishing.FGpsData->Sample.Status, gsNoFix);
  EXPECT_EQ(form->Publishing.FGpsData->TzBias, -180.0 / 1440);
  ASSERT_EQ(Says().size(), 1u);
  EXPECT_EQ(Says()[0], "Say1" + Cp1251("GPS не захватил спутники") + " 0");
  EXPECT_EQ(form->Clock.FOffsetSamples, 0);
  EXPECT_EQ(form->Clock.FClockOffset, 0);
  EXPECT_EQ(form->Captions.Label4, "Label4");
  EXPECT_TRUE(RecordTimes().empty());
}

TEST_F(PublishingCycle, FreshSampleMeasuresTheClockAndRoundsTheSpeed) {
  StartReader();
  // The PC clock is 13:45:01.250 local; GPS says 10:45:03 UTC: the PC is behind.
  Fix(UtcNow() + 1.75 * kOneSecond, "10.0", "270.5");
  Tick(0);
  EXPECT_NEAR(form->Clock.FClockOffset, 1.75 * kOneSecond, 1e-9);
  EXPECT_EQ(form->Clock.FOffsetSamples, 1);
  EXPECT_EQ(form->Captions.Label4, "1    , 0:00:01    1");          // milliseconds are not shown
  EXPECT_DOUBLE_EQ(form->Publishing.FGpsData->Sample.Speed, 18.5);  // 10 knots = 18.52 km/h
  EXPECT_EQ(form->Publishing.FGpsData->Sample.Course, 270);         // halves to even
  Fix(UtcNow() - 3 * kOneSecond);
  Tick();
  EXPECT_EQ(form->Clock.FOffsetSamples, 2);
  EXPECT_EQ(form->Captions.Label4, "-1    , 0:00:03    2");
}

TEST_F(PublishingCycle, SampleCountStopsAtItsLargestValueInsteadOfEndingEveryTick) {
  StartReader();
  form->Settings.FTexts[1] = "on";
  form->Clock.FOffsetSamples = std::numeric_limits<int32_t>::max();
  Fix(UtcNow());
  Tick();
  EXPECT_EQ(form->Clock.FOffsetSamples, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Says(), std::vector<std::string>{"Say1on"});
}

TEST_F(PublishingCycle, TrayShowsFreshnessAndIsTouchedOnlyOnChange) {
  form->AddTrayIcon(0);
  StartReader();
  Tick();
  Tick();
  ASSERT_EQ(platform.TrayCalls.size(), 1u) << "the start tip stays while there is no fix";
  EXPECT_EQ(platform.TrayCalls[0].Tip(), "Kestrovan text writer");

  Fix(UtcNow());
  Tick();
  Tick();
  ASSERT_EQ(platform.TrayCalls.size(), 2u);
  EXPECT_EQ(platform.TrayCalls[1].Action, TrayAction::Modify);
  EXPECT_EQ(platform.TrayCalls[1].Request.ImageIndex, 1);
  EXPECT_EQ(platform.TrayCalls[1].Tip(), "Gps works ok");

  Tick(2000);  // the fix is no longer fresh
  Tick();
  ASSERT_EQ(platform.TrayCalls.size(), 3u);
  EXPECT_EQ(platform.TrayCalls[2].Request.ImageIndex, 0);
  EXPECT_EQ(platform.TrayCalls[2].Tip(), "");
}

TEST_F(PublishingCycle, FreshTicksAppendAboutOneRecordASecond) {
  StartReader();
  // 130 ms ticks keep clear of the exact 1 s boundary; a new fix every tick.
  for (int i = 0; i <= 40; ++i) {
    Fix(UtcNow() + 130 * kOneMillisecond);
    Tick(130);
  }
  const std::vector<TDateTime> times = RecordTimes();
  ASSERT_EQ(times.size(), 6u);  // at 0, 1.04, 2.08, 3.12, 4.16 and 5.2 s
  for (size_t i = 1; i < times.size(); ++i) {
    EXPECT_GT(times[i] - times[i - 1], kOneSecond);
    EXPECT_LT(times[i] - times[i - 1], 1.2 * kOneSecond);
  }
}

// Whichever way the PC clock jumps (the daylight-saving change, the user, a
// clock correction), a record follows within about a second and the texts
// are sent again within the re-send window.
TEST_F(PublishingCycle, AClockStepEitherWayKeepsRecordingAndResending) {
  struct Step {
    const char* Legend;
    TDateTime Delta;
  };
  const Step steps[] = {{"back 1 s", -kOneSecond},
                        {"back 1 h (autumn change)", -1.0 / 24},
                        {"forward 1 h", 1.0 / 24},
                        {"back 1 day", -1.0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Legend);
    MakeForm();
    StartReader();
    form->Settings.FTexts[1] = "steady";
    const TDateTime gps = UtcNow();
    Fix(gps);
    Tick(0);
    const size_t saysBefore = Says().size();
    Tick(200);
    platform.Clock += step.Delta;
    const TDateTime stepped = platform.Clock;
    bool recorded = false;
    for (int i = 0; i < 12 && !recorded; ++i) {  // 1.2 s of ticks
      Fix(gps);
      Tick();
      recorded = form->Publishing.FLastRecordTime >= stepped;
    }
    EXPECT_TRUE(recorded);
    const TrackLoadSettings track{form->Settings.FGpsDataDir, 0, 0};
    RecordList records;
    std::string report;
    LoadRecords(track, WholeDays(platform.Clock), records, report, nullptr);
    EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                            [&](const auto& r) { return r->LocalTime >= stepped; }));
    for (int i = 0; i < 100 && Says().size() == saysBefore; ++i) Tick();
    EXPECT_GT(Says().size(), saysBefore) << "re-sent within 10 s";
  }
}

// A capture window that stops taking messages must not stop recording; the
// failure and the recovery are logged once each, not once per tick.
TEST_F(PublishingCycle, AHungPeerIsLoggedOnceAndRecordingGoesOn) {
  StartReader();
  form->Settings.FTexts[1] = "%Time%";
  form->Settings.FTexts[2] = "two";
  platform.HungWindows.insert(kKestrovanWindow);
  for (int i = 0; i < 25; ++i) {
    Fix(UtcNow());
    Tick();
  }
  EXPECT_GE(RecordTimes().size(), 2u);
  const auto count = [&](const std::string& text) {
    const std::vector<std::string> lines = LogLines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  const std::string failed = Cp1251("Окно получателя не отвечает");
  const std::string back = Cp1251("Окно получателя снова принимает");
  EXPECT_EQ(count(failed), 1);
  // A failed send leaves the later slots of its tick for the next one, which
  // goes on with them.
  const std::vector<std::string> hung = Says();
  EXPECT_NE(std::find(hung.begin(), hung.end(), "Say2two"), hung.end());
  platform.HungWindows.clear();
  const size_t before = Says().size();
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(count(failed), 1);
  EXPECT_EQ(count(back), 1);
  // The text that timed out reached the peer late: it is not sent again.
  const std::vector<std::string> says = Says();
  EXPECT_GT(says.size(), before);
  EXPECT_EQ(std::count(says.begin(), says.end(), "Say2two"), 1);
}

// A track folder that cannot take records (a full disk, a lost drive) must
// not flood the log: each episode is logged once when appends start failing
// and once when they work again, and recording resumes by itself.
TEST_F(PublishingCycle, AFailingAppendIsLoggedOnceAndRecordingResumes) {
  const std::string track = dir.File("track");
  const std::string away = dir.File("away");
  form->Settings.FGpsDataDir = IncludeTrailingPathDelimiter(track);
  ForceDirectories(track);
  StartReader();
  const std::string dayFile = GpsDataFileName(form->Settings.FGpsDataDir, platform.Clock);
  const auto count = [&](const std::string& text) {
    const std::vector<std::string> lines = LogLines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  };
  const std::string failed = Cp1251("Не удалось дописать запись трека в файл ") + dayFile + ": ";
  const std::string resumed = Cp1251("Запись трека возобновлена");
  const auto run = [&](int ticks) {
    for (int i = 0; i < ticks; ++i) {
      Fix(UtcNow());
      Tick(150);
    }
  };
  run(10);
  for (int episode = 1; episode <= 2; ++episode) {
    SCOPED_TRACE(episode);
    // A plain file where the track folder was: every append fails.
    std::filesystem::rename(track, away);
    testing::WriteWholeFile(track, "not a folder");
    run(30);
    EXPECT_EQ(count(failed), episode);
    EXPECT_EQ(count(resumed), episode - 1);
    std::filesystem::remove(track);
    std::filesystem::rename(away, track);
    const size_t before = RecordTimes().size();
    run(30);
    EXPECT_EQ(count(failed), episode);
    EXPECT_EQ(count(resumed), episode);
    EXPECT_GE(RecordTimes().size(), before + 3) << "recording went on";
  }
}

// The live texts always show the position; the track records hold it only
// with RecordPosition, and otherwise keep their spare fields zero as before.
TEST_F(PublishingCycle, PositionIsShownLiveAndRecordedOnlyWhenAsked) {
  for (const bool record : {false, true}) {
    SCOPED_TRACE(record);
    MakeForm();
    form->Settings.FGpsDataDir =
        IncludeTrailingPathDelimiter(dir.Path()) + (record ? "with" : "without") + kPathDelimiter;
    ForceDirectories(form->Settings.FGpsDataDir);
    form->Settings.FRecordPosition = record;
    form->Settings.FTexts[1] = "%Latitude% %Longitude%";
    StartReader();
    Fix(UtcNow());  // 55 deg 40.1234' N, 37 deg 36.5678' E
    Tick(0);
    EXPECT_EQ(Says().back(), "Say155.668723 37.609463");
    const TrackLoadSettings track{form->Settings.FGpsDataDir, 0, 0};
    RecordList records;
    std::string report;
    LoadRecords(track, static_cast<int64_t>(May17()), records, report, nullptr);
    ASSERT_EQ(records.size(), 1u);
    if (record) {
      ASSERT_TRUE(records[0]->Sample.Position);
      EXPECT_NEAR(records[0]->Sample.Position->Latitude, 55.668723, 1e-6);
    } else {
      EXPECT_EQ(records[0]->Extra1, (std::array<uint8_t, 10>{}));
      EXPECT_EQ(records[0]->Extra2, (std::array<uint8_t, 10>{}));
    }
  }
}

TEST_F(PublishingCycle, StaleTicksAppendNothingAndHalfASecondIsTooSoon) {
  StartReader();
  Fix(UtcNow());
  Tick(0);
  Fix(UtcNow());
  Tick(500);
  EXPECT_EQ(RecordTimes().size(), 1u);
  Tick(2500);  // more than a second later, but the fix is stale
  EXPECT_EQ(RecordTimes().size(), 1u);
  Fix(UtcNow());
  Tick();
  EXPECT_EQ(RecordTimes().size(), 2u);
}

TEST_F(PublishingCycle, UnchangedTextIsResentOnlyAtEachLapseOfTheWindow) {
  StartReader();
  form->Settings.FTexts[1] = "steady";
  Tick();                                  // first tick: the window starts far in the past
  for (int i = 0; i < 33; ++i) Tick(300);  // 9.9 s
  EXPECT_EQ(Says(), std::vector<std::string>{"Say1steady"});
  Tick(300);  // 10.2 s
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1steady", "Say1steady"}));
  for (int i = 0; i < 33; ++i) Tick(300);
  EXPECT_EQ(Says().size(), 2u) << "the window restarted at the lapse tick";
  Tick(300);
  EXPECT_EQ(Says().size(), 3u);
}

TEST_F(PublishingCycle, ChangedTextGoesAtOnceAndSecondsChangeOncePerSecond) {
  StartReader();
  form->Settings.FTexts[2] = "%Time%";
  Tick();
  Tick(200);
  Tick(200);
  Tick(200);  // 13:45:01.950: still the same second
  EXPECT_EQ(Says(), std::vector<std::string>{"Say213:45:01"});
  Tick(200);
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say213:45:01", "Say213:45:02"}));
  form->Settings.FTexts[2] = "fixed";
  Tick();
  EXPECT_EQ(Says().back(), "Say2fixed");
}

TEST_F(PublishingCycle, LapseSendsEveryNonEmptySlotInOrderWithinOneTick) {
  StartReader();
  form->Settings.FTexts[5] = "same";
  form->Settings.FTexts[3] = "same";
  form->Settings.FTexts[8] = "last";
  form->Settings.FTexts[1] = "";
  Tick();
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say3same", "Say5same", "Say8last"}));
  EXPECT_EQ(form->Publishing.FSentTexts[1], "");
  for (const SentCopyData& sent : platform.Sent) {
    EXPECT_EQ(sent.Kind, 1u);
    EXPECT_EQ(sent.Sender, platform.OwnWindow);
  }
}

TEST_F(PublishingCycle, EmptyExpansionIsNeverSentButStillRemembered) {
  StartReader();
  form->Settings.FTexts[4] = "%QustomText7%";
  Tick();
  Tick(10500);  // a lapse: still nothing to send
  EXPECT_TRUE(Says().empty());
  form->WMCopyData(kKestrovanWindow, 2, "QustomText7=now set");
  Tick();
  EXPECT_EQ(Says(), std::vector<std::string>{"Say4now set"});
  form->WMCopyData(kKestrovanWindow, 2, "QustomText7=");
  Tick();
  EXPECT_EQ(form->Publishing.FSentTexts[4], "");
  EXPECT_EQ(Says().size(), 1u);
}

TEST_F(PublishingCycle, SlotsAreProcessedWhileNothingCanBeSent) {
  struct Row {
    const char* legend;
    bool sendingOn;
    bool windowExists;
  } rows[] = {{"sending switched off", false, true}, {"no Kestrovan window", true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    platform.Sent.clear();
    platform.Windows.clear();
    if (row.windowExists) platform.Windows["Kestrovan"] = kKestrovanWindow;
    MakeForm();
    form->Settings.FSendSubtitleToKestrovan = row.sendingOn;
    StartReader();
    form->Settings.FTexts[1] = "%Time%";
    form->Settings.FTexts[2] = "steady";
    Tick();
    Tick(1000);
    EXPECT_TRUE(platform.Sent.empty());
    EXPECT_EQ(form->Publishing.FSentTexts[2], "steady");
    EXPECT_EQ(form->Publishing.FSentTexts[1].substr(0, 4), "13:4");

    // Once sending works again, unchanged texts come with the next lapse.
    form->Settings.FSendSubtitleToKestrovan = true;
    platform.Windows["Kestrovan"] = kKestrovanWindow;
    Tick(3000);
    EXPECT_EQ(Says().size(), 1u) << "only the changed time";
    Tick(7000);
    EXPECT_EQ(Says().size(), 3u);
    EXPECT_EQ(Says()[2], "Say2steady");
  }
}

TEST_F(PublishingCycle, CommandArrivingDuringASendReachesTheLaterSlotsOfTheSameTick) {
  StartReader();
  form->Settings.FTexts[1] = "one";
  form->Settings.FTexts[3] = "three";
  form->Settings.FTexts[6] = "%QustomText2%";
  platform.OnSend = [&](const SentCopyData& sent) {
    if (sent.Payload != "Say1one") return;
    form->WMCopyData(kKestrovanWindow, 2, "Text3=changed");
    form->WMCopyData(kKestrovanWindow, 2, "Text1=too late");
    form->WMCopyData(kKestrovanWindow, 2, "QustomText2=custom");
  };
  Tick();
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1one", "Say3changed", "Say6custom"}));
  EXPECT_EQ(form->Publishing.FSentTexts[1], "one");
  platform.OnSend = nullptr;
  Tick();
  EXPECT_EQ(Says().back(), "Say1too late");
}

// A speed or course too large to round (a garbled value with a good
// checksum) reads as an empty field would: the tick records and sends.
TEST_F(PublishingCycle, AbsurdSpeedOrCourseCountsAsUnreadable) {
  StartReader();
  form->Settings.FTexts[1] = "%Speed% %Heading%";
  Fix(UtcNow(), "6E17", "1e30");
  EXPECT_NO_THROW(form->Timer2Timer());
  EXPECT_EQ(Says(), std::vector<std::string>{"Say10 0"});
  EXPECT_EQ(form->Clock.FOffsetSamples, 1);
  EXPECT_EQ(RecordTimes().size(), 1u);
  Tick(1100);
  Fix(UtcNow());
  Tick();
  EXPECT_EQ(Says().back(), "Say118.5 270");
}

}  // namespace
}  // namespace orvitel
