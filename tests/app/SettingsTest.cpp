// The settings step: how each key is read, converted and defaulted, and what
// a broken settings file does (nothing worse than defaults).

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "FakePlatform.h"
#include "InDirectory.h"
#include "TempDir.h"
#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "core/Paths.h"

namespace orvitel {
namespace {

using testing::FakePlatform;
using testing::InDirectory;
using testing::TempDir;

// Runs the settings step with the given INI text (or no file at all) beside a
// pretend executable in a fresh directory, which is also the current one.
struct SettingsRun {
  TempDir dir;
  InDirectory inDir{dir.Path()};
  FakePlatform platform;
  std::optional<TOrvitel> form;

  explicit SettingsRun(const std::optional<std::string>& ini, char decimalSeparator = '.') {
    platform.ExePath = dir.File("orvitel.exe");
    platform.CurrentDir = dir.Path();
    platform.RegionalValue.DecimalSeparator = decimalSeparator;
    if (ini) dir.Write("GpsSettings.ini", *ini);
    form.emplace(platform, platform);
    form->ReadSettings();
  }

  std::string Log() const { return dir.Read("GpsLog.txt"); }
};

TEST(Settings, MissingFileGivesEveryDefaultAndAsksToQuit) {
  SettingsRun run(std::nullopt);
  const TOrvitel& f = *run.form;
  EXPECT_EQ(f.Settings.FPortName, "\\\\.\\com");
  EXPECT_EQ(f.Settings.FPortSpeed, 4800);
  EXPECT_EQ(f.Settings.FMinSpeed, 2.0);
  EXPECT_EQ(f.Settings.FDateFormat, "yyyy-mm-dd");
  EXPECT_EQ(f.Settings.FTimeFormat, "hh:nn:ss");
  for (int n = 1; n <= kTextSlots; ++n) EXPECT_EQ(f.Settings.FTexts[n], "") << n;
  EXPECT_EQ(f.Settings.FLogLevel, 10);
  EXPECT_EQ(f.Settings.FLogFile, "GpsLog.txt");
  EXPECT_EQ(f.Settings.FGpsDataDir, "");
  EXPECT_DOUBLE_EQ(f.Settings.FGpsTimeShift, 1.736111111111111e-05);
  EXPECT_EQ(f.Settings.FVideoFileLength, 0.0);
  EXPECT_TRUE(f.Settings.FSendSubtitleToKestrovan);
  EXPECT_FALSE(f.Settings.FSyncTimeDate);
  EXPECT_EQ(run.platform.QuitCodes, std::vector<int32_t>{1});
  EXPECT_NE(run.Log().find("COM port is not set. exiting\r\n"), std::string::npos);
}

struct KeyRow {
  const char* legend;
  const char* ini;
  char separator;
  int32_t portSpeed;
  double minSpeed;
  int32_t logLevel;
  bool send;
  bool sync;
  // The level-1 lines expected, in order, each after "Ошибка: " (UTF-8 here).
  std::vector<std::string> errorLines;
};

// The messages of the log's "Ошибка: " lines, as UTF-8.
std::vector<std::string> ErrorLines(const std::string& log) {
  const std::string marker = ": " + Cp1251("Ошибка: ");
  std::vector<std::string> lines;
  for (size_t at = log.find(marker); at != std::string::npos; at = log.find(marker, at + 1)) {
    const size_t from = at + marker.size();
    lines.push_back(Utf8FromCp1251(log.substr(from, log.find("\r\n", from) - from)));
  }
  return lines;
}

TEST(Settings, KeysAreConvertedOrFallBackToTheirDefaults) {
  const KeyRow rows[] = {
      {"plain values",
       "[GPS]\nPort=3\nSpeed=9600\nMinSpeed=3\n[General]\nLogLevel=7\n",
       '.',
       9600,
       3.0,
       7,
       true,
       false,
       {}},
      {"empty Speed is the default",
       "[GPS]\nPort=3\nSpeed=\n",
       '.',
       4800,
       2.0,
       10,
       true,
       false,
       {}},
      {"Speed -2 is kept for the reader",
       "[GPS]\nPort=3\nSpeed=-2\n",
       '.',
       -2,
       2.0,
       10,
       true,
       false,
       {}},
      {"Speed not a number",
       "[GPS]\nPort=3\nSpeed=fast\n",
       '.',
       4800,
       2.0,
       10,
       true,
       false,
       {"неверное значение Speed 'fast', используется 4800"}},
      {"Speed in hex", "[GPS]\nPort=3\nSpeed=$12C0\n", '.', 4800, 2.0, 10, true, false, {}},
      {"LogLevel abc",
       "[GPS]\nPort=3\n[General]\nLogLevel=abc\n",
       '.',
       4800,
       2.0,
       10,
       true,
       false,
       {"неверное значение LogLevel 'abc', используется 10"}},
      {"LogLevel 0x5",
       "[GPS]\nPort=3\n[General]\nLogLevel=0x5\n",
       '.',
       4800,
       2.0,
       5,
       true,
       false,
       {}},
      {"booleans as words keep their defaults",
       "[GPS]\nPort=3\n[General]\nSyncTimeDate=True\nSendSubtitleToKestrovan=yes\n",
       '.',
       4800,
       2.0,
       10,
       true,
       false,
       {"неверное значение SendSubtitleToKestrovan 'yes', используется 1",
        "неверное значение SyncTimeDate 'True', используется 0"}},
      {"durations and a boolean that are not numbers, one beyond 32 bits",
       "[GPS]\nPort=3\nRecordPosition=on\n[General]\nGpsTimeShift=abc\nVideoFileLength=xyz\n"
       "LogLevel=4294967296\n",
       '.',
       4800,
       2.0,
       10,
       true,
       false,
       {"неверное значение LogLevel '4294967296', используется 10",
        "неверное значение GpsTimeShift 'abc', используется 1500",
        "неверное значение VideoFileLength 'xyz', используется 0",
        "неверное значение RecordPosition 'on', используется 0"}},
      {"booleans as numbers",
       "[GPS]\nPort=3\n[General]\nSyncTimeDate=-1\nSendSubtitleToKestrovan=0\n",
       '.',
       4800,
       2.0,
       10,
       false,
       true,
       {}},
      {"MinSpeed 2.5 in a comma locale",
       "[GPS]\nPort=3\nMinSpeed=2.5\n",
       ',',
       4800,
       2.5,
       10,
       true,
       false,
       {}},
      {"MinSpeed 1.2.3 in a comma locale",
       "[GPS]\nPort=3\nMinSpeed=1.2.3\n",
       ',',
       4800,
       0.0,
       10,
       true,
       false,
       {"'1,2.3' is not a valid floating point value",
        "неверное значение MinSpeed '1.2.3', используется 0"}},
      {"MinSpeed 2,5 in a point locale",
       "[GPS]\nPort=3\nMinSpeed=2,5\n",
       '.',
       4800,
       0.0,
       10,
       true,
       false,
       {"'2,5' is not a valid floating point value",
        "неверное значение MinSpeed '2,5', используется 0"}},
      {"MinSpeed with blanks and exponent",
       "[GPS]\nPort=3\nMinSpeed=  15E-1 \n",
       '.',
       4800,
       1.5,
       10,
       true,
       false,
       {}},
  };
  for (const KeyRow& row : rows) {
    SettingsRun run(std::string(row.ini), row.separator);
    const TOrvitel& f = *run.form;
    EXPECT_EQ(f.Settings.FPortSpeed, row.portSpeed) << row.legend;
    EXPECT_DOUBLE_EQ(f.Settings.FMinSpeed, row.minSpeed) << row.legend;
    EXPECT_EQ(f.Settings.FLogLevel, row.logLevel) << row.legend;
    EXPECT_EQ(f.Settings.FSendSubtitleToKestrovan, row.send) << row.legend;
    EXPECT_EQ(f.Settings.FSyncTimeDate, row.sync) << row.legend;
    EXPECT_TRUE(run.platform.QuitCodes.empty()) << row.legend;
    EXPECT_EQ(ErrorLines(run.Log()), row.errorLines) << row.legend;
  }
}

TEST(Settings, SrtEncodingIsOneOfTwoNamesAndAnythingElseFallsBackToCp1251) {
  struct Row {
    const char* ini;
    SrtEncoding expected;
    const char* logged;
    bool complaint;
  };
  const Row rows[] = {
      {"", SrtEncoding::Cp1251, "cp1251", false},
      {"SrtEncoding=\n", SrtEncoding::Cp1251, "cp1251", false},
      {"SrtEncoding=cp1251\n", SrtEncoding::Cp1251, "cp1251", false},
      {"SrtEncoding=utf-8\n", SrtEncoding::Utf8, "utf-8", false},
      {"srtencoding = \"UTF-8\"\n", SrtEncoding::Utf8, "utf-8", false},
      {"SrtEncoding=utf8\n", SrtEncoding::Cp1251, "cp1251", true},
      {"SrtEncoding=koi8-r\n", SrtEncoding::Cp1251, "cp1251", true},
  };
  for (const Row& row : rows) {
    SettingsRun run("[GPS]\nPort=3\n[General]\n" + std::string(row.ini));
    EXPECT_EQ(run.form->Settings.FSrtEncoding, row.expected) << row.ini;
    const std::string log = run.Log();
    EXPECT_NE(log.find(std::string(": SrtEncoding=") + row.logged + "\r\n"), std::string::npos)
        << row.ini;
    EXPECT_EQ(log.find(Cp1251("Ошибка: '")) != std::string::npos, row.complaint) << row.ini;
  }
  SettingsRun misspelt("[GPS]\nPort=3\n[General]\nSrtEncoding=koi8-r\n");
  EXPECT_NE(misspelt.Log().find(
                Cp1251("Ошибка: 'koi8-r' is not a valid SrtEncoding (cp1251 or utf-8), cp1251 "
                       "is used\r\n")),
            std::string::npos);
}

// The default keeps the log's lines as they were; a misspelt list keeps SRT
// alone and says so.
TEST(Settings, SubtitleFormatsIsACommaListAndAnythingElseKeepsSrtAlone) {
  using F = SubtitleFormat;
  const struct {
    const char* ini;
    SubtitleFormats expected;
    const char* logged;  // nullptr: no line
    bool complaint;
  } rows[] = {
      {"", {F::Srt}, nullptr, false},
      {"SubtitleFormats=srt\n", {F::Srt}, nullptr, false},
      {"SubtitleFormats=srt, VTT,ass\n", {F::Srt, F::Vtt, F::Ass}, "srt,vtt,ass", false},
      {"SubtitleFormats=gpx\n", {F::Gpx}, "gpx", false},
      {"SubtitleFormats=srt vtt\n", {F::Srt}, nullptr, true},
  };
  for (const auto& row : rows) {
    SettingsRun run("[GPS]\nPort=3\n[General]\n" + std::string(row.ini));
    EXPECT_EQ(run.form->Settings.FSubtitleFormats, row.expected) << row.ini;
    const std::string log = run.Log();
    EXPECT_EQ(log.find(": SubtitleFormats=") != std::string::npos, row.logged != nullptr)
        << row.ini;
    if (row.logged) {
      EXPECT_NE(log.find(std::string(": SubtitleFormats=") + row.logged + "\r\n"),
                std::string::npos)
          << row.ini;
    }
    EXPECT_EQ(log.find(Cp1251("Ошибка: ")) != std::string::npos, row.complaint) << row.ini;
  }
  SettingsRun misspelt("[GPS]\nPort=3\n[General]\nSubtitleFormats=srt vtt\n");
  EXPECT_NE(misspelt.Log().find(Cp1251("Ошибка: неверный список SubtitleFormats 'srt vtt' (srt, "
                                       "vtt, ass, gpx, csv через запятую), используется srt\r\n")),
            std::string::npos);
}

TEST(Settings, PortValueIsAppendedToTheDevicePrefix) {
  SettingsRun run(std::string("[GPS]\nPort=COM3\n"));
  EXPECT_EQ(run.form->Settings.FPortName, "\\\\.\\comCOM3");
}

TEST(Settings, TrackDirectoryGetsItsDelimiterAndIsCreated) {
  TempDir target;
  const std::string dir = target.File("Track") + kPathDelimiter + "Deeper";
  SettingsRun run("[GPS]\nPort=3\n[General]\nGpsDataDir=" + dir + "\n");
  EXPECT_EQ(run.form->Settings.FGpsDataDir, dir + kPathDelimiter);
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  EXPECT_NE(run.Log().find("GpsDataDir=" + dir + kPathDelimiter + "\r\n"), std::string::npos);
}

TEST(Settings, DurationsAreHeldInDaysAndLoggedAsRead) {
  SettingsRun run(
      std::string("[GPS]\nPort=3\n[General]\nGpsTimeShift=-250\nVideoFileLength=90061\n"));
  EXPECT_DOUBLE_EQ(run.form->Settings.FGpsTimeShift, -250.0 / 86400000.0);
  EXPECT_DOUBLE_EQ(run.form->Settings.FVideoFileLength, 90061.0 / 86400.0);
  const std::string log = run.Log();
  EXPECT_NE(log.find("GpsTimeShift=-250" + Cp1251(" милисекунд") + "\r\n"), std::string::npos);
  EXPECT_NE(log.find("VideoFileLength=90061" + Cp1251(" секунд") + "\r\n"), std::string::npos);
}

TEST(Settings, BrokenSettingsFilesGiveDefaultsWithoutCrashing) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  const std::string rows[] = {
      garbage,
      std::string("[GPS]\0\nPort=\0"
                  "3\n",
                  14),
      "[GPS]\nPort=" + std::string(1 << 20, 'x'),
      "[GPS]\r\nSpeed=1200",  // no final newline, and no Port
  };
  for (const std::string& ini : rows) {
    SettingsRun run(ini);
    EXPECT_EQ(run.form->Settings.FLogLevel, 10);
    EXPECT_TRUE(run.form->Settings.FPortName.rfind("\\\\.\\com", 0) == 0);
  }
  SettingsRun longPort("[GPS]\nPort=" + std::string(1 << 20, 'x') + "\n");
  EXPECT_EQ(longPort.form->Settings.FPortName.size(), std::string("\\\\.\\com").size() + 2047);
}

// A minimum speed beyond a double's range would become infinite and hide
// every speed: it fails like any value that does not convert.
TEST(Settings, MinSpeedBeyondADoubleIsRejected) {
  SettingsRun run("[GPS]\nPort=3\nMinSpeed=1e400\n");
  EXPECT_EQ(run.form->Settings.FMinSpeed, 0);
  EXPECT_NE(run.Log().find(Cp1251("Ошибка: '1e400' is not a valid floating point value")),
            std::string::npos);
}

// Only the first megabyte of a settings file is read, and the log says so.
TEST(Settings, AHugeSettingsFileIsReadOnlyAsFarAsItsFirstMegabyte) {
  std::string ini = "[GPS]\r\nPort=7\r\n;" + std::string(2 << 20, 'x') + "\r\n";
  ini += "[General]\r\nLogLevel=1\r\n";  // past the first megabyte: not seen
  SettingsRun run(ini);
  EXPECT_EQ(run.form->Settings.FPortName, "\\\\.\\com7");
  EXPECT_EQ(run.form->Settings.FLogLevel, 10);
  EXPECT_NE(run.Log().find(Cp1251(" байт, прочитано только начало")), std::string::npos);
}

// A device or pipe in the settings file's place would block the start or
// never end: it is not read, and the defaults apply.
TEST(Settings, ASettingsPathThatIsADeviceIsNotRead) {
  TempDir dir;
  std::error_code error;
  std::filesystem::create_symlink("/dev/zero", dir.File("GpsSettings.ini"), error);
  if (error || !std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no device to link to";
  FakePlatform platform;
  platform.ExePath = dir.File("orvitel.exe");
  TOrvitel form(platform, platform);
  {
    const InDirectory in(dir.Path());
    form.ReadSettings();
  }
  EXPECT_EQ(form.Settings.FPortSpeed, 4800);
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{1});
  EXPECT_NE(dir.Read("GpsLog.txt").find(Cp1251(" не является обычным файлом")), std::string::npos);
}

TEST(Settings, RmcTalkersListsTwoLetterIdsAndFallsBackToGp) {
  const std::pair<std::string, std::vector<std::string>> good[] = {
      {"GP", {"GP"}}, {"GN,GP", {"GN", "GP"}}, {" GN , GL ", {"GN", "GL"}}, {"ZZ", {"ZZ"}},
      {"*", {"*"}},   {" * ", {"*"}}};
  for (const auto& [text, list] : good) EXPECT_EQ(ParseRmcTalkers(text), list) << text;
  for (const std::string bad :
       {"", "gp", "GPS", "G", "GP,", ",GP", "GP;GN", "G1", "GP,,GN", "**", "G*"})
    EXPECT_EQ(ParseRmcTalkers(bad), std::nullopt) << bad;

  SettingsRun defaults("[GPS]\nPort=3\n");
  EXPECT_EQ(defaults.form->Settings.FRmcTalkers, std::vector<std::string>{"GP"});
  EXPECT_FALSE(defaults.form->Settings.FRecordPosition);
  SettingsRun set("[GPS]\nPort=3\nRmcTalkers=GN,GP\nRecordPosition=1\n");
  EXPECT_EQ(set.form->Settings.FRmcTalkers, (std::vector<std::string>{"GN", "GP"}));
  EXPECT_TRUE(set.form->Settings.FRecordPosition);
  EXPECT_NE(set.Log().find("RecordPosition=True\r\n"), std::string::npos);
  EXPECT_NE(set.Log().find("RmcTalkers=GN,GP\r\n"), std::string::npos);
  // RecordExtras: off by default and then not in the log, whose start-up
  // block keeps its lines; on, logged after RecordPosition.
  EXPECT_FALSE(defaults.form->Settings.FRecordExtras);
  EXPECT_EQ(defaults.Log().find("RecordExtras"), std::string::npos);
  SettingsRun extras("[GPS]\nPort=3\nRecordExtras=1\n");
  EXPECT_TRUE(extras.form->Settings.FRecordExtras);
  const std::string log = extras.Log();
  const size_t logged = log.find(": RecordExtras=True\r\n");
  EXPECT_NE(logged, std::string::npos);
  EXPECT_LT(log.find(": RecordPosition=False\r\n"), logged);
  SettingsRun bad("[GPS]\nPort=3\nRmcTalkers=gn\n");
  EXPECT_EQ(bad.form->Settings.FRmcTalkers, std::vector<std::string>{"GP"});
  EXPECT_NE(bad.Log().find(Cp1251("неверный список RmcTalkers 'gn'")), std::string::npos);
}

TEST(Settings, SettingsPathThatIsADirectoryGivesDefaults) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("GpsSettings.ini"));
  FakePlatform platform;
  platform.ExePath = dir.File("orvitel.exe");
  TOrvitel form(platform, platform);
  {
    const InDirectory in(dir.Path());
    form.ReadSettings();
  }
  EXPECT_EQ(form.Settings.FPortSpeed, 4800);
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{1});
}

}  // namespace
}  // namespace orvitel

namespace orvitel {
namespace {

TEST(Settings, SpeedAutoHuntsTheRateAndAnyNumberKeepsItsMeaning) {
  struct Case {
    const char* Value;
    bool Auto;
    int32_t Speed;
    const char* Logged;
  } cases[] = {
      {"auto", true, 4800, "PortSpeed=auto\r\n"}, {"Auto", true, 4800, "PortSpeed=auto\r\n"},
      {"AUTO", true, 4800, "PortSpeed=auto\r\n"}, {"9600", false, 9600, "PortSpeed=9600\r\n"},
      {"-2", false, -2, "PortSpeed=-2\r\n"},      {"automatic", false, 4800, "PortSpeed=4800\r\n"},
  };
  for (const Case& c : cases) {
    SettingsRun run("[GPS]\nPort=3\nSpeed=" + std::string(c.Value) + "\n");
    EXPECT_EQ(run.form->Settings.FSpeedAuto, c.Auto) << c.Value;
    EXPECT_EQ(run.form->Settings.FPortSpeed, c.Speed) << c.Value;
    EXPECT_NE(run.Log().find(c.Logged), std::string::npos) << c.Value;
  }
  SettingsRun defaults("[GPS]\nPort=3\n");
  EXPECT_FALSE(defaults.form->Settings.FSpeedAuto);
  EXPECT_TRUE(defaults.form->Settings.FWeekRollover);
  SettingsRun off("[GPS]\nPort=3\nWeekRollover=0\n");
  EXPECT_FALSE(off.form->Settings.FWeekRollover);
}

}  // namespace
}  // namespace orvitel
