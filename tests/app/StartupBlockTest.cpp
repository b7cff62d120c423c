// The start-up block: exactly its 25 lines, in code page 1251, under the
// configured log level.

#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "TempDir.h"
#include "app/Orvitel.h"

namespace orvitel {
namespace {

using testing::FakePlatform;
using testing::ReadWholeFile;
using testing::TempDir;

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty, since an empty one matches at
// every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

struct StartupFixture : ::testing::Test {
  TempDir dir;
  FakePlatform platform;

  // The extra text goes after the file's last line and so belongs to its last section; it must
  // bring its own line ends.
  void Prepare(const std::string& extraGeneral = "") {
    const std::string ini =
        ReadWholeFile(std::string(ORVITEL_TEST_DATA) + "/startup/GpsSettings.ini");
    // The log gets an absolute path inside the temporary directory, so these tests need not change
    // the current one.
    dir.Write("GpsSettings.ini", ReplaceAll(ini, "@LOG@", dir.File("GpsLog.txt")) + extraGeneral);
    platform.ExePath = dir.File("orvitel.exe");
    platform.CurrentDir = "C:\\capture";
    platform.RegionalValue = RegionalSettings::Russian();
    TDateTime day = 0;
    TDateTime time = 0;
    TryEncodeDate(2024, 5, 17, day);
    TryEncodeTime(13, 45, 1, 0, time);
    // A date-time is whole days plus a fraction of a day, so adding the two parts gives 17.05.2024
    // 13:45:01, the stamp in front of each expected line.
    platform.Clock = day + time;
  }
};

// Paths in the temporary directory differ from run to run, so the golden file holds @LOG@ and
// @EXE@ marks that are filled in before comparing.
TEST_F(StartupFixture, BlockMatchesTheGoldenFileByteForByte) {
  Prepare();
  TOrvitel form(platform, platform);
  form.ReadSettings();
  std::string expected =
      ReadWholeFile(std::string(ORVITEL_TEST_DATA) + "/startup/startup-block.log");
  expected = ReplaceAll(expected, "@LOG@", dir.File("GpsLog.txt"));
  expected = ReplaceAll(expected, "@EXE@", dir.File("orvitel.exe"));
  EXPECT_EQ(dir.Read("GpsLog.txt"), expected);
}

TEST_F(StartupFixture, LevelFiveKeepsTheWholeBlockAndLevelOneOnlyTheMarkers) {
  Prepare("LogLevel=1\r\n");
  TOrvitel form(platform, platform);
  form.ReadSettings();
  // The whole log is compared, so any further line let through at level 1 fails the test.
  EXPECT_EQ(dir.Read("GpsLog.txt"),
            "17.05.2024 13:45:01: ---------Starting----------\r\n"
            "17.05.2024 13:45:01: \xC2\xE5\xF0\xF1\xE8\xFF 1.1\r\n");
}

}  // namespace
}  // namespace orvitel
