#pragma once
// The program's settings file, read by a tool: the same reader over the same
// bytes, so that a tool's subtitles are the program's.

#include <optional>
#include <string>
#include <vector>

#include "app/OrvitelSettings.h"
#include "core/IniEncoding.h"

namespace orvitel::tools {

// The settings file to read: the one named, else GpsSettings.ini beside the
// tool's executable (where the program keeps its own), else GpsSettings.ini
// in the current directory; empty when there is none.
std::string FindSettingsFile(const std::string& named, const std::string& executablePath);

struct ToolSettings {
  TOrvitelSettings Values;                     // the track directory with its trailing delimiter
  IniEncoding Encoding = IniEncoding::Cp1251;  // of the file as it was read
  // What the reader found wrong, without the missing port, which only the
  // program needs.
  std::vector<SettingsMessage> Messages;
};

// The settings of the file, read as the program reads them; nullopt with the
// problem named when the file is not a regular file or cannot be read.
std::optional<ToolSettings> ReadToolSettings(const std::string& path, char decimalSeparator,
                                             std::string& problem);

// A message of the reader in the tool's own words (English). Values are
// quoted as the file has them, in code page 1251.
std::string SettingsMessageText(const SettingsMessage& message);

}  // namespace orvitel::tools
