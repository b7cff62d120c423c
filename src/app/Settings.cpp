#include "app/Orvitel.h"
#include "app/SettingsSource.h"
#include "core/Cp1251.h"
#include "core/FileSystem.h"
#include "core/Numbers.h"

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
  if (!source.Problem.empty()) WriteLog(source.Problem, kLogErrors);
  for (const SettingsMessage& message : read.Messages)
    for (const std::string& line : SettingsLogLines(message)) WriteLog(line, message.Level);
  if (read.PortMissing) FPlatform.PostQuitMessage(1);

  if (!s.FGpsDataDir.empty()) {
    // A drive name ("D:") or the root is there already; its creation would
    // only fail.
    const std::string bare = s.FGpsDataDir.substr(0, s.FGpsDataDir.size() - 1);
    if (bare.size() >= 3) ForceDirectories(bare);
  }

  WriteLog("---------Starting----------", kLogErrors);
  WriteLog(Cp1251("Версия 1.1"), kLogErrors);
  WriteLog("CurrentDir=" + FPlatform.CurrentDirectory(), kLogReports);
  WriteLog("PortName=" + FPlatform.PortDeviceName(s.FPortName), kLogReports);
  WriteLog("PortSpeed=" + (s.FSpeedAuto ? std::string(kAutoSpeed) : IntToStr(s.FPortSpeed)),
           kLogReports);
  WriteLog("MinSpeed=" + FloatToStr(s.FMinSpeed, FRegional), kLogReports);
  WriteLog("DateFormat=" + s.FDateFormat, kLogReports);
  WriteLog("TimeFormat=" + s.FTimeFormat, kLogReports);
  for (int n = 1; n <= kTextSlots; ++n)
    WriteLog("Text" + std::to_string(n) + "=" + s.FTexts[n], kLogReports);
  WriteLog("LogLevel=" + IntToStr(s.FLogLevel), kLogReports);
  WriteLog("LogFile=" + s.FLogFile, kLogReports);
  WriteLog("GpsDataDir=" + s.FGpsDataDir, kLogReports);
  WriteLog("GpsTimeShift=" + IntToStr(RoundHalfEven(DaysToMilliseconds(s.FGpsTimeShift))) +
               Cp1251(" милисекунд"),
           kLogReports);
  WriteLog("VideoFileLength=" + IntToStr(RoundHalfEven(DaysToSeconds(s.FVideoFileLength))) +
               Cp1251(" секунд"),
           kLogReports);
  WriteLog(std::string("SendSubtitleToKestrovan=") + BoolText(s.FSendSubtitleToKestrovan),
           kLogReports);
  WriteLog(std::string("SyncTimeDate=") + BoolText(s.FSyncTimeDate), kLogReports);
  WriteLog(std::string("RecordPosition=") + BoolText(s.FRecordPosition), kLogReports);
  // Off, as by default, the log keeps the lines it always had.
  if (s.FRecordExtras)
    WriteLog(std::string("RecordExtras=") + BoolText(s.FRecordExtras), kLogReports);
  std::string talkers;
  for (const std::string& talker : s.FRmcTalkers) talkers += (talkers.empty() ? "" : ",") + talker;
  WriteLog("RmcTalkers=" + talkers, kLogReports);
  WriteLog("Command line:" + FArguments.at(0), kLogReports);
  WriteLog(std::string("SrtEncoding=") + SrtEncodingName(s.FSrtEncoding), kLogReports);
  // The default, SRT alone, keeps the log as it always was.
  if (s.FSubtitleFormats != SubtitleFormats{SubtitleFormat::Srt})
    WriteLog("SubtitleFormats=" + SubtitleFormatsText(s.FSubtitleFormats), kLogReports);
  if (source.Encoding)
    WriteLog(Cp1251("Кодировка файла настроек: ") + IniEncodingLogName(*source.Encoding),
             kLogReports);
}

}  // namespace orvitel
