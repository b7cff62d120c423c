#include "app/Orvitel.h"
#include "app/SettingsSource.h"
#include "core/Cp1251.h"
#include "core/FileSystem.h"
#include "core/Numbers.h"
#include "core/Paths.h"

namespace orvitel {
namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void TOrvitel::ReadSettings() {
  const SettingsSource source = OpenSettingsSource(FPlatform, SettingsFilePath());
  SettingsReadResult read = ReadSettingsFrom(source.Lookup, FRegional.DecimalSeparator);
  Settings = std::move(read.Values);
  TOrvitelSettings& s = Settings;

  // The log settings are in force, so every line obeys them.
  if (!source.Problem.empty()) WriteLog(source.Problem, 1);
  for (const SettingsMessage& message : read.Messages)
    for (const std::string& line : SettingsLogLines(message)) WriteLog(line, message.Level);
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
  if (source.Encoding)
    WriteLog(Cp1251("Кодировка файла настроек: ") + IniEncodingLogName(*source.Encoding), 5);
}

}  // namespace orvitel
