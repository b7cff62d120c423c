#include "ToolSettings.h"

#include "core/FileSystem.h"
#include "core/IniText.h"
#include "core/Paths.h"

namespace orvitel::tools {

std::string FindSettingsFile(const std::string& named, const std::string& executablePath) {
  if (!named.empty()) return named;
  if (!executablePath.empty()) {
    const std::string beside = ExtractFilePath(executablePath) + kSettingsFileName;
    if (FileExists(beside)) return beside;
  }
  if (FileExists(kSettingsFileName)) return kSettingsFileName;
  return std::string();
}

std::optional<ToolSettings> ReadToolSettings(const std::string& path, char decimalSeparator,
                                             std::string& problem) {
  std::string text;
  if (!FileExists(path)) {
    problem = "no settings file " + path;
    return std::nullopt;
  }
  if (!ReadFilePrefix(path, kLargestSettingsFile, text)) {
    problem = "cannot read the settings file " + path;
    return std::nullopt;
  }
  ToolSettings settings;
  settings.Encoding = IniEncodingOf(text);
  text = IniTextForReading(text, settings.Encoding);
  const ProfileLookup lookup = [&text](const char* section, const char* key,
                                       const std::string& def) {
    return ProfileStringFromText(text, section, key, def);
  };
  SettingsReadResult read = ReadSettingsFrom(lookup, decimalSeparator);
  settings.Values = std::move(read.Values);
  for (SettingsMessage& message : read.Messages)
    if (message.Kind != SettingsProblem::PortNotSet)
      settings.Messages.push_back(std::move(message));
  return settings;
}

std::string SettingsMessageText(const SettingsMessage& message) {
  const std::string value = message.Key + " '" + message.Value + "' ";
  const std::string taken = ", " + message.Taken + " is used";
  switch (message.Kind) {
    case SettingsProblem::PortNotSet:
      return "Port is not set";
    case SettingsProblem::NotANumber:
      return value + "is not a number" + taken;
    case SettingsProblem::BadRmcTalkers:
      return value + "is not a list of talker IDs such as GN,GP" + taken;
    case SettingsProblem::BadSrtEncoding:
      return value + "is not cp1251 or utf-8" + taken;
    case SettingsProblem::BadSubtitleFormats:
      return value + "is not a comma list of srt, vtt, ass, gpx, csv" + taken;
  }
  return value;
}

}  // namespace orvitel::tools
