#include <cctype>
#include <cmath>

#include "app/OrvitelSettings.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "seam/SerialPort.h"

namespace orvitel {
namespace {

constexpr int32_t kDefaultPortSpeed = 4800;
constexpr int32_t kDefaultLogLevel = 10;
constexpr int32_t kDefaultGpsTimeShiftMs = 1500;

// Reads keys through the lookup; a value that is there but does not
// convert is noted with the default taken in its place. An empty value is
// no value at all, as a missing key.
class SettingsFile {
 public:
  SettingsFile(const ProfileLookup& lookup, std::vector<SettingsMessage>& messages)
      : FLookup(lookup), FMessages(messages) {}

  std::string ReadString(const char* section, const char* key, const std::string& def) const {
    return FLookup(section, key, def);
  }
  int32_t ReadInteger(const char* section, const char* key, int32_t def) const {
    return Whole(key, ReadString(section, key, ""), def, IntToStr(def));
  }
  bool ReadBool(const char* section, const char* key, bool def) const {
    return Whole(key, ReadString(section, key, ""), def ? 1 : 0, def ? "1" : "0") != 0;
  }
  // A text key whose value is then taken as a whole number.
  int32_t ReadNumberText(const char* section, const char* key, const std::string& def,
                         int32_t fallback) const {
    int32_t value = 0;
    const std::string text = ReadString(section, key, def);
    if (TryStrToInt(text, value)) return value;
    NotANumber(key, text, IntToStr(fallback));
    return fallback;
  }

 private:
  void NotANumber(const char* key, const std::string& text, const std::string& taken) const {
    if (!text.empty())
      FMessages.push_back({SettingsProblem::NotANumber, key, text, taken, {}, kLogErrors});
  }
  int32_t Whole(const char* key, const std::string& text, int32_t def,
                const std::string& taken) const {
    int32_t value = 0;
    if (TryIniIntegerValue(text, value)) return value;
    NotANumber(key, text, taken);
    return def;
  }

  const ProfileLookup& FLookup;
  std::vector<SettingsMessage>& FMessages;
};

// As StrToFloat, but a value a double cannot hold ("1e400") fails like any
// other that does not convert, instead of becoming infinite.
double MinSpeedValue(const std::string& text, char decimalSeparator) {
  const double value = static_cast<double>(StrToFloat(text, decimalSeparator));
  if (!std::isfinite(value))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

bool IsAutoSpeed(const std::string& text) {
  if (text.size() != sizeof kAutoSpeed - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != kAutoSpeed[i]) return false;
  return true;
}

}  // namespace

SettingsReadResult ReadSettingsFrom(const ProfileLookup& lookup, char decimalSeparator) {
  SettingsReadResult result;
  const SettingsFile ini(lookup, result.Messages);
  TOrvitelSettings& s = result.Values;

  s.FLogLevel = ini.ReadInteger("General", "LogLevel", kDefaultLogLevel);
  s.FLogFile = ini.ReadString("General", "LogFile", "GpsLog.txt");

  s.FPortName = ini.ReadString("GPS", "Port", "");
  if (s.FPortName.empty()) {
    result.PortMissing = true;
    result.Messages.push_back({SettingsProblem::PortNotSet, "Port", "", "", {}, kLogErrors});
  }
  s.FPortName = std::string(kComPortPrefix) + s.FPortName;

  // "auto" is no number: any number keeps its meaning.
  if (IsAutoSpeed(ini.ReadString("GPS", "Speed", "4800"))) {
    s.FSpeedAuto = true;
    s.FPortSpeed = kDefaultPortSpeed;
  } else {
    s.FPortSpeed = ini.ReadNumberText("GPS", "Speed", "4800", kDefaultPortSpeed);
  }

  // Settings files are often written with a point whatever the locale says,
  // so a second try puts the locale's comma in its place.
  const std::string minSpeedAsWritten = ini.ReadString("GPS", "MinSpeed", "2");
  std::string minSpeed = minSpeedAsWritten;
  try {
    s.FMinSpeed = MinSpeedValue(minSpeed, decimalSeparator);
  } catch (const EConvertError&) {
    const size_t point = minSpeed.find('.');
    if (point != std::string::npos) minSpeed[point] = ',';
    try {
      s.FMinSpeed = MinSpeedValue(minSpeed, decimalSeparator);
    } catch (const EConvertError&) {
      // The threshold stays 0, as the form was created with it.
      result.Messages.push_back(
          {SettingsProblem::NotANumber, "MinSpeed", minSpeedAsWritten, "0", minSpeed, kLogErrors});
    }
  }

  s.FDateFormat = ini.ReadString("OutPut", "DateFormat", "yyyy-mm-dd");
  s.FTimeFormat = ini.ReadString("OutPut", "TimeFormat", "hh:nn:ss");
  for (int n = 1; n <= kTextSlots; ++n)
    s.FTexts[n] = ini.ReadString("OutPut", ("Text" + std::to_string(n)).c_str(), "");

  s.FGpsDataDir = ini.ReadString("General", "GpsDataDir", "");
  if (!s.FGpsDataDir.empty()) s.FGpsDataDir = IncludeTrailingPathDelimiter(s.FGpsDataDir);
  s.FGpsTimeShift =
      MillisecondsToDays(ini.ReadInteger("General", "GpsTimeShift", kDefaultGpsTimeShiftMs));
  s.FVideoFileLength = SecondsToDays(ini.ReadInteger("General", "VideoFileLength", 0));
  s.FSendSubtitleToKestrovan = ini.ReadBool("General", "SendSubtitleToKestrovan", true);
  s.FSyncTimeDate = ini.ReadBool("General", "SyncTimeDate", false);
  s.FRecordPosition = ini.ReadBool("GPS", "RecordPosition", false);
  s.FRecordExtras = ini.ReadBool("GPS", "RecordExtras", false);
  s.FWeekRollover = ini.ReadBool("GPS", "WeekRollover", true);
  const std::string talkers = ini.ReadString("GPS", "RmcTalkers", "GP");
  if (const auto list = ParseRmcTalkers(talkers)) {
    s.FRmcTalkers = *list;
  } else {
    result.Messages.push_back(
        {SettingsProblem::BadRmcTalkers, "RmcTalkers", talkers, "GP", {}, kLogErrors});
  }

  // An empty value is no choice at all; a misspelt one is worth a line.
  const std::string encoding = ini.ReadString("General", "SrtEncoding", "");
  if (const auto known = SrtEncodingFromName(encoding)) {
    s.FSrtEncoding = *known;
  } else if (!encoding.empty()) {
    result.Messages.push_back({SettingsProblem::BadSrtEncoding,
                               "SrtEncoding",
                               encoding,
                               SrtEncodingName(s.FSrtEncoding),
                               {},
                               kLogErrors});
  }
  const std::string formats = ini.ReadString("General", "SubtitleFormats", "");
  if (const auto list = ParseSubtitleFormats(formats)) {
    s.FSubtitleFormats = *list;
  } else if (!formats.empty()) {
    result.Messages.push_back({SettingsProblem::BadSubtitleFormats,
                               "SubtitleFormats",
                               formats,
                               SubtitleFormatsText(s.FSubtitleFormats),
                               {},
                               kLogErrors});
  }
  return result;
}

}  // namespace orvitel
