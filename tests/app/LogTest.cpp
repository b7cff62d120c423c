// The log: one stamped line per call under the level threshold, every
// failure swallowed.

#include <gtest/gtest.h>

#include <filesystem>

#include "FakePlatform.h"
#include "TempDir.h"
#include "app/Orvitel.h"
#include "core/Paths.h"

namespace orvitel {
namespace {

using testing::FakePlatform;
using testing::TempDir;

// The platform fake serves as both constructor arguments of the form, so one object supplies the
// clock. dir and platform are declared before form, so they are built before it and outlive it.
struct LogFixture : ::testing::Test {
  TempDir dir;
  FakePlatform platform;
  TOrvitel form{platform, platform};

  LogFixture() {
    form.Settings.FLogFile = dir.File("log.txt");
    form.Settings.FLogLevel = 10;
    TDateTime day = 0;
    TryEncodeDate(2024, 5, 17, day);
    TDateTime time = 0;
    TryEncodeTime(13, 45, 1, 250, time);
    // The clock stands at 13:45:01.250. The stamps below read 1:45:01 PM, so the quarter second is
    // not shown.
    platform.Clock = day + time;
  }
};

TEST_F(LogFixture, LinesCarryStampMessageAndCrLf) {
  form.WriteLog("first", 1);
  form.WriteLog("second", 5);
  EXPECT_EQ(dir.Read("log.txt"), "5/17/2024 1:45:01 PM: first\r\n5/17/2024 1:45:01 PM: second\r\n");
}

// The threshold itself still passes: with FLogLevel 5 a level 5 message is written and a level 8
// one is dropped.
TEST_F(LogFixture, LevelAboveTheThresholdIsNotWritten) {
  form.Settings.FLogLevel = 5;
  form.WriteLog("configuration", 5);
  form.WriteLog("command", 8);
  EXPECT_EQ(dir.Read("log.txt"), "5/17/2024 1:45:01 PM: configuration\r\n");
}

TEST_F(LogFixture, LevelZeroCreatesNoFile) {
  form.Settings.FLogLevel = 0;
  form.WriteLog("---------Starting----------", 1);
  EXPECT_FALSE(std::filesystem::exists(form.Settings.FLogFile));
}

TEST_F(LogFixture, FirstSecondAfterMidnightHasTheDateAlone) {
  TDateTime day = 0;
  TryEncodeDate(2024, 5, 18, day);
  // 0.4 s is less than the smallest unit a stamp shows, so the time part comes out as zero and is
  // left out together with its AM/PM mark.
  platform.Clock = day + 0.4 / 86400.0;
  form.WriteLog("midnight", 1);
  EXPECT_EQ(dir.Read("log.txt"), "5/18/2024: midnight\r\n");
}

TEST_F(LogFixture, MessageLineBreaksAreKeptAndOnlyTheFirstLineIsStamped) {
  form.WriteLog("report\r\nsecond line\r\nlast", 5);
  EXPECT_EQ(dir.Read("log.txt"), "5/17/2024 1:45:01 PM: report\r\nsecond line\r\nlast\r\n");
}

TEST_F(LogFixture, BytesAreWrittenUnchanged) {
  // The length is given explicitly, so the string holds exactly these seven bytes, including those
  // outside ASCII and a control byte.
  const std::string bytes("\xC2\xE5\xF0\xF1\xE8\xFF\x01", 7);
  form.WriteLog(bytes, 1);
  EXPECT_EQ(dir.Read("log.txt"), "5/17/2024 1:45:01 PM: " + bytes + "\r\n");
}

TEST_F(LogFixture, DeletedLogIsCreatedAgainWithOnlyTheNewLines) {
  form.WriteLog("before", 1);
  std::filesystem::remove(form.Settings.FLogFile);
  form.WriteLog("after", 1);
  EXPECT_EQ(dir.Read("log.txt"), "5/17/2024 1:45:01 PM: after\r\n");
}

TEST_F(LogFixture, UnwritableLogIsSilentlySkipped) {
  // The parent folder does not exist, and logging must not create it, as the last check shows. The
  // second path fails differently, because a directory cannot be opened as a file.
  form.Settings.FLogFile = dir.File("missing") + kPathDelimiter + "log.txt";
  form.WriteLog("lost", 1);
  form.Settings.FLogFile = dir.Path();  // a directory
  form.WriteLog("lost too", 1);
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
}

}  // namespace
}  // namespace orvitel
