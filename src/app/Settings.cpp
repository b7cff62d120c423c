#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/FileSystem.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "core/RegionalSettings.h"

namespace orvitel {
namespace {

constexpr char kSettingsFileName[] = "GpsSettings.ini";
constexpr char kPortPrefix[] = "\\\\.\\com";
constexpr int32_t kDefaultPortSpeed = 4800;
constexpr int32_t kDefaultLogLevel = 10;
constexpr int32_t kDefaultGpsTimeShiftMs = 1500;

// Reads one settings file through the platform's private-profile call.
class SettingsFile {
 public:
  SettingsFile(IPlatform& platform, std::string path)
      : FPlatform(platform), FPath(std::move(path)) {}

  std::string ReadString(const char* section, const char* key, const std::string& def) {
    return FPlatform.ReadProfileString(FPath, section, key, def);
  }
  int32_t ReadInteger(const char* section, const char* key, int32_t def) {
    return IniIntegerValue(ReadString(section, key, ""), def);
  }
  bool ReadBool(const char* section, const char* key, bool def) {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
  }

 private:
  IPlatform& FPlatform;
  std::string FPath;
};

const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void TOrvitel::ReadSettings() {
  SettingsFile ini(FPlatform, ExtractFilePath(FPlatform.ExecutablePath()) + kSettingsFileName);

  // The log settings first, so every later line obeys them.
  FLogLevel = ini.ReadInteger("General", "LogLevel", kDefaultLogLevel);
  FLogFile = ini.ReadString("General", "LogFile", "GpsLog.txt");

  FPortName = ini.ReadString("GPS", "Port", "");
  if (FPortName.empty()) {
    WriteLog("COM port is not set. exiting", 1);
    FPlatform.PostQuitMessage(1);
  }
  FPortName = kPortPrefix + FPortName;

  FPortSpeed = StrToIntDef(ini.ReadString("GPS", "Speed", "4800"), kDefaultPortSpeed);

  // Settings files are often written with a point whatever the locale says,
  // so a second try puts the locale's comma in its place.
  std::string minSpeed = ini.ReadString("GPS", "MinSpeed", "2");
  try {
    FMinSpeed = static_cast<double>(StrToFloat(minSpeed, FRegional.DecimalSeparator));
  } catch (const EConvertError&) {
    const size_t point = minSpeed.find('.');
    if (point != std::string::npos) minSpeed[point] = ',';
    try {
      FMinSpeed = static_cast<double>(StrToFloat(minSpeed, FRegional.DecimalSeparator));
    } catch (const EConvertError& error) {
      WriteLog(Cp1251("Ошибка: ") + error.what(), 1);
    }
  }

  FDateFormat = ini.ReadString("OutPut", "DateFormat", "yyyy-mm-dd");
  FTimeFormat = ini.ReadString("OutPut", "TimeFormat", "hh:nn:ss");
  for (int n = 1; n <= kTextSlots; ++n)
    FTexts[n] = ini.ReadString("OutPut", ("Text" + std::to_string(n)).c_str(), "");

  FGpsDataDir = ini.ReadString("General", "GpsDataDir", "");
  FGpsTimeShift = static_cast<double>(
      static_cast<long double>(ini.ReadInteger("General", "GpsTimeShift", kDefaultGpsTimeShiftMs)) /
      24 / 3600 / 1000);
  FVideoFileLength = static_cast<double>(
      static_cast<long double>(ini.ReadInteger("General", "VideoFileLength", 0)) / 24 / 3600);
  FSendSubtitleToKestrovan = ini.ReadBool("General", "SendSubtitleToKestrovan", true);
  FSyncTimeDate = ini.ReadBool("General", "SyncTimeDate", false);

  if (!FGpsDataDir.empty()) {
    FGpsDataDir = IncludeTrailingPathDelimiter(FGpsDataDir);
    // A drive name ("D:") or the root is there already; its creation would
    // only fail.
    const std::string bare = FGpsDataDir.substr(0, FGpsDataDir.size() - 1);
    if (bare.size() >= 3) ForceDirectories(bare);
  }

  WriteLog("---------Starting----------", 1);
  WriteLog(Cp1251("Версия 1.1"), 1);
  WriteLog("CurrentDir=" + FPlatform.CurrentDirectory(), 5);
  WriteLog("PortName=" + FPortName, 5);
  WriteLog("PortSpeed=" + IntToStr(FPortSpeed), 5);
  WriteLog("MinSpeed=" + FloatToStr(FMinSpeed, FRegional), 5);
  WriteLog("DateFormat=" + FDateFormat, 5);
  WriteLog("TimeFormat=" + FTimeFormat, 5);
  for (int n = 1; n <= kTextSlots; ++n) WriteLog("Text" + std::to_string(n) + "=" + FTexts[n], 5);
  WriteLog("LogLevel=" + IntToStr(FLogLevel), 5);
  WriteLog("LogFile=" + FLogFile, 5);
  WriteLog("GpsDataDir=" + FGpsDataDir, 5);
  WriteLog("GpsTimeShift=" +
               IntToStr(RoundHalfEven(static_cast<long double>(FGpsTimeShift) * 24 * 3600 * 1000)) +
               Cp1251(" милисекунд"),
           5);
  WriteLog("VideoFileLength=" +
               IntToStr(RoundHalfEven(static_cast<long double>(FVideoFileLength) * 24 * 3600)) +
               Cp1251(" секунд"),
           5);
  WriteLog(std::string("SendSubtitleToKestrovan=") + BoolText(FSendSubtitleToKestrovan), 5);
  WriteLog(std::string("SyncTimeDate=") + BoolText(FSyncTimeDate), 5);
  WriteLog("Command line:" + FArguments.at(0), 5);
}

}  // namespace orvitel
