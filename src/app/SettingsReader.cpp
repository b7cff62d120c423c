#include <cmath>

#include "app/OrvitelSettings.h"
#include "core/Cp1251.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr char kPortPrefix[] = "\\\\.\\com";
constexpr int32_t kDefaultPortSpeed = 4800;
constexpr int32_t kDefaultLogLevel = 10;
constexpr int32_t kDefaultGpsTimeShiftMs = 1500;

class SettingsFile {
 public:
  explicit SettingsFile(const ProfileLookup& lookup) : FLookup(lookup) {}

  std::string ReadString(const char* section, const char* key, const std::string& def) const {
    return FLookup(section, key, def);
  }
  int32_t ReadInteger(const char* section, const char* key, int32_t def) const {
    return IniIntegerValue(ReadString(section, key, ""), def);
  }
  bool ReadBool(const char* section, const char* key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
  }

 private:
  const ProfileLookup& FLookup;
};

// As StrToFloat, but a value a double cannot hold ("1e400") fails like any
// other that does not convert, instead of becoming infinite.
double MinSpeedValue(const std::string& text, char decimalSeparator) {
  const double value = static_cast<double>(StrToFloat(text, decimalSeparator));
  if (!std::isfinite(value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

}  // namespace

SettingsReadResult ReadSettingsFrom(const ProfileLookup& lookup, char decimalSeparator) {
  const SettingsFile ini(lookup);
  SettingsReadResult result;
  TOrvitelSettings& s = result.Values;

  s.FLogLevel = ini.ReadInteger("General", "LogLevel", kDefaultLogLevel);
  s.FLogFile = ini.ReadString("General", "LogFile", "GpsLog.txt");

  s.FPortName = ini.ReadString("GPS", "Port", "");
  if (s.FPortName.empty()) {
    result.PortMissing = true;
    result.Messages.push_back({kPortNotSetMessage, 1});
  }
  s.FPortName = kPortPrefix + s.FPortName;

  s.FPortSpeed = StrToIntDef(ini.ReadString("GPS", "Speed", "4800"), kDefaultPortSpeed);

  // Settings files are often written with a point whatever the locale says,
  // so a second try puts the locale's comma in its place.
  std::string minSpeed = ini.ReadString("GPS", "MinSpeed", "2");
  try {
    s.FMinSpeed = MinSpeedValue(minSpeed, decimalSeparator);
  } catch (const EConvertError&) {
    const size_t point = minSpeed.find('.');
    if (point != std::string::npos) minSpeed[point] = ',';
    try {
      s.FMinSpeed = MinSpeedValue(minSpeed, decimalSeparator);
    } catch (const EConvertError& error) {
      result.Messages.push_back({Cp1251("Ошибка: ") + error.what(), 1});
    }
  }

  s.FDateFormat = ini.ReadString("OutPut", "DateFormat", "yyyy-mm-dd");
  s.FTimeFormat = ini.ReadString("OutPut", "TimeFormat", "hh:nn:ss");
  for (int n = 1; n <= kTextSlots; ++n)
    s.FTexts[n] = ini.ReadString("OutPut", ("Text" + std::to_string(n)).c_str(), "");

  s.FGpsDataDir = ini.ReadString("General", "GpsDataDir", "");
  s.FGpsTimeShift =
      MillisecondsToDays(ini.ReadInteger("General", "GpsTimeShift", kDefaultGpsTimeShiftMs));
  s.FVideoFileLength = SecondsToDays(ini.ReadInteger("General", "VideoFileLength", 0));
  s.FSendSubtitleToKestrovan = ini.ReadBool("General", "SendSubtitleToKestrovan", true);
  s.FSyncTimeDate = ini.ReadBool("General", "SyncTimeDate", false);
  s.FRecordPosition = ini.ReadBool("GPS", "RecordPosition", false);
  const std::string talkers = ini.ReadString("GPS", "RmcTalkers", "GP");
  if (const auto list = ParseRmcTalkers(talkers)) {
    s.FRmcTalkers = *list;
  } else {
    result.Messages.push_back(
        {Cp1251("Ошибка: неверный список RmcTalkers '") + talkers + Cp1251("', используется GP"),
         1});
  }

  // An empty value is no choice at all; a misspelt one is worth a line.
  const std::string encoding = ini.ReadString("General", "SrtEncoding", "");
  if (const auto known = SrtEncodingFromName(encoding)) {
    s.FSrtEncoding = *known;
  } else if (!encoding.empty()) {
    result.Messages.push_back({Cp1251("Ошибка: '") + encoding +
                                   "' is not a valid SrtEncoding (cp1251 or utf-8), " +
                                   SrtEncodingName(s.FSrtEncoding) + " is used",
                               1});
  }
  return result;
}

}  // namespace orvitel
