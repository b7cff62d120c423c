#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "core/FileSystem.h"
#include "core/IniText.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/RegionalSettings.h"

namespace orvitel {
namespace {

// A settings file is a few kilobytes; more than this is read no further.
constexpr std::size_t kLargestSettingsFile = 1024 * 1024;

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void TOrvitel::ReadSettings() {
  const std::string path = SettingsFilePath();
  // Only a regular file is read, and only its first megabyte: a pipe or a
  // device in its place would block the start or never end.
  const PathInfo info = PathInfoOf(path);
  std::string problem;
  std::string prefix;
  ProfileLookup lookup = [this, &path](const char* section, const char* key,
                                       const std::string& def) {
    return FPlatform.ReadProfileString(path, section, key, def);
  };
  if (info.Kind != PathKind::None && info.Kind != PathKind::File) {
    problem = Cp1251("Файл настроек ") + path +
              Cp1251(" не является обычным файлом, используются значения по умолчанию");
    lookup = [](const char*, const char*, const std::string& def) { return def; };
  } else if (info.Kind == PathKind::File &&
             info.Size > static_cast<int64_t>(kLargestSettingsFile)) {
    problem = Cp1251("Файл настроек ") + path + Cp1251(" больше ") +
              std::to_string(kLargestSettingsFile) + Cp1251(" байт, прочитано только начало");
    if (!ReadFilePrefix(path, kLargestSettingsFile, prefix)) prefix.clear();
    lookup = [&prefix](const char* section, const char* key, const std::string& def) {
      return ProfileStringFromText(prefix, section, key, def);
    };
  }
  SettingsReadResult read = ReadSettingsFrom(lookup, FRegional.DecimalSeparator);
  if (!problem.empty()) read.Messages.insert(read.Messages.begin(), {problem, 1});
  Settings = std::move(read.Values);
  TOrvitelSettings& s = Settings;

  // The log settings are in force, so every line obeys them.
  for (const SettingsMessage& message : read.Messages) WriteLog(message.Text, message.Level);
  if (read.PortMissing) FPlatform.PostQuitMessage(1);

  if (!s.FGpsDataDir.empty()) {
    s.FGpsDataDir = IncludeTrailingPathDelimiter(s.FGpsDataDir);
    // A drive name ("D:") or the root is there already; its creation would
    // only fail.
    const std::string bare = s.FGpsDataDir.substr(0, s.FGpsDataDir.size() - 1);
    if (bare.size() >= 3) ForceDirectories(bare);
  }

  WriteLog("---------Starting----------", 1);
  WriteLog(Cp1251("Версия 1.1"), 1);
  WriteLog("CurrentDir=" + FPlatform.CurrentDirectory(), 5);
  WriteLog("PortName=" + FPlatform.PortDeviceName(s.FPortName), 5);
  WriteLog("PortSpeed=" + IntToStr(s.FPortSpeed), 5);
  WriteLog("MinSpeed=" + FloatToStr(s.FMinSpeed, FRegional), 5);
  WriteLog("DateFormat=" + s.FDateFormat, 5);
  WriteLog("TimeFormat=" + s.FTimeFormat, 5);
  for (int n = 1; n <= kTextSlots; ++n) WriteLog("Text" + std::to_string(n) + "=" + s.FTexts[n], 5);
  WriteLog("LogLevel=" + IntToStr(s.FLogLevel), 5);
  WriteLog("LogFile=" + s.FLogFile, 5);
  WriteLog("GpsDataDir=" + s.FGpsDataDir, 5);
  WriteLog("GpsTimeShift=" + IntToStr(RoundHalfEven(DaysToMilliseconds(s.FGpsTimeShift))) +
               Cp1251(" милисекунд"),
           5);
  WriteLog("VideoFileLength=" + IntToStr(RoundHalfEven(DaysToSeconds(s.FVideoFileLength))) +
               Cp1251(" секунд"),
           5);
  WriteLog(std::string("SendSubtitleToKestrovan=") + BoolText(s.FSendSubtitleToKestrovan), 5);
  WriteLog(std::string("SyncTimeDate=") + BoolText(s.FSyncTimeDate), 5);
  WriteLog(std::string("RecordPosition=") + BoolText(s.FRecordPosition), 5);
  std::string talkers;
  for (const std::string& talker : s.FRmcTalkers) talkers += (talkers.empty() ? "" : ",") + talker;
  WriteLog("RmcTalkers=" + talkers, 5);
  WriteLog("Command line:" + FArguments.at(0), 5);
  WriteLog(std::string("SrtEncoding=") + SrtEncodingName(s.FSrtEncoding), 5);
}

}  // namespace orvitel
