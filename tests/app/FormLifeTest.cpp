// The form's life from start to end: the shutdown query and the end of the
// session, and a second ordinary start while one runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CycleFixture.h"
#include "FakePlatform.h"
#include "TempDir.h"
#include "app/Orvitel.h"

namespace orvitel {
namespace {

using testing::FakePlatform;
using testing::SplitLines;
using testing::TempDir;

constexpr char kFinishing[] = "---------Finishing----------";

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct FormLife : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  FormLife() {
    dir.Write("GpsSettings.ini", "[GPS]\r\nPort=5\r\n[General]\r\nLogLevel=10\r\nLogFile=" +
                                     dir.File("GpsLog.txt") + "\r\n");
    platform.ExePath = dir.File("orvitel.exe");
  }

  std::vector<std::string> LogLines() const {
    return SplitLines(testing::ReadWholeFile(dir.File("GpsLog.txt")));
  }
  size_t CountLines(const std::string& tail) const {
    size_t count = 0;
    for (const std::string& line : LogLines()) count += EndsWith(line, tail) ? 1 : 0;
    return count;
  }
  size_t TrayDeletes() const {
    size_t count = 0;
    for (const auto& call : platform.TrayCalls) count += call.Action == TrayAction::Delete ? 1 : 0;
    return count;
  }
};

TEST_F(FormLife, ShutdownQueryIsAnsweredYesAndTheProgramStillQuits) {
  TOrvitel form(platform, platform);
  form.FormCreate();
  EXPECT_TRUE(form.WMQueryEndSession());
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{0});
  EXPECT_NE(form.FComThread, nullptr);  // the steps wait for the message loop's end
  form.FormDestroy();
  EXPECT_TRUE(EndsWith(LogLines().back(), kFinishing));
}

TEST_F(FormLife, SessionEndRunsTheShutdownStepsAtOnceAndOnlyOnce) {
  struct Row {
    const char* legend;
    bool queryFirst;
  } rows[] = {{"after the query", true}, {"without a query", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    platform.TrayCalls.clear();
    platform.QuitCodes.clear();
    TOrvitel form(platform, platform);
    form.FormCreate();
    if (row.queryFirst) form.WMQueryEndSession();
    form.WMEndSession(true);
    EXPECT_EQ(form.FComThread, nullptr);
    EXPECT_TRUE(EndsWith(LogLines().back(), kFinishing));
    ASSERT_FALSE(platform.TrayCalls.empty());
    EXPECT_EQ(platform.TrayCalls.back().Action, TrayAction::Delete);
    EXPECT_EQ(platform.QuitCodes.back(), 0);
    // The message loop's end, and a second notice, find the steps done.
    const size_t trayCalls = platform.TrayCalls.size();
    const size_t finishing = CountLines(kFinishing);
    form.WMEndSession(true);
    form.FormDestroy();
    EXPECT_EQ(CountLines(kFinishing), finishing);
    EXPECT_EQ(platform.TrayCalls.size(), trayCalls);
  }
  EXPECT_EQ(TrayDeletes(), 1u);
}

TEST_F(FormLife, SessionThatGoesOnLeavesTheProgramAsItWas) {
  TOrvitel form(platform, platform);
  form.FormCreate();
  form.WMEndSession(false);
  EXPECT_TRUE(platform.QuitCodes.empty());
  EXPECT_NE(form.FComThread, nullptr);
  EXPECT_EQ(CountLines(kFinishing), 0u);
  // Once closing has begun it goes on: the quit request is not taken back.
  form.WMQueryEndSession();
  form.WMEndSession(false);
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{0});
  form.FormDestroy();
  EXPECT_EQ(CountLines(kFinishing), 1u);
}

TEST_F(FormLife, SecondOrdinaryStartLogsOneLineAndQuits) {
  platform.OtherInstanceRuns = true;
  const std::vector<std::string> argumentSets[] = {{}, {"/NotHide"}, {"/NotHide", "extra"}};
  for (const auto& arguments : argumentSets) {
    SCOPED_TRACE(arguments.size());
    dir.Write("GpsLog.txt", "");
    platform.ExtraArguments = arguments;
    platform.QuitCodes.clear();
    platform.InstanceClaims.clear();
    {
      TOrvitel form(platform, platform);
      form.FormCreate();
      EXPECT_EQ(form.FComThread, nullptr);
      form.Timer1Timer();
      form.Timer2Timer();
      form.FormDestroy();
    }
    EXPECT_EQ(platform.InstanceClaims, std::vector<std::string>{dir.File("GpsSettings.ini")});
    EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{0});
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(dir.File("GpsSettings.ini")), std::string::npos) << lines[0];
    EXPECT_TRUE(platform.TrayCalls.empty());
    EXPECT_TRUE(platform.Sent.empty());
  }
}

TEST_F(FormLife, FirstStartClaimsItsSettingsFileAndVideoFileModeNeedsNoClaim) {
  {
    TOrvitel form(platform, platform);
    form.FormCreate();
    EXPECT_EQ(platform.InstanceClaims, std::vector<std::string>{dir.File("GpsSettings.ini")});
    EXPECT_NE(form.FComThread, nullptr);
    form.FormDestroy();
  }
  platform.InstanceClaims.clear();
  platform.OtherInstanceRuns = true;
  platform.ExtraArguments = {dir.File("CAM1_240517_134501_250.avi")};
  {
    TOrvitel form(platform, platform);
    form.FormCreate();
    form.FormDestroy();
  }
  EXPECT_TRUE(platform.InstanceClaims.empty());
  EXPECT_EQ(CountLines("---------Starting----------"), 2u);
  EXPECT_EQ(CountLines(kFinishing), 2u);
}

}  // namespace
}  // namespace orvitel
