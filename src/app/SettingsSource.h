#pragma once
// Where the program's settings come from: the system's profile reader over
// the file, or our own reader over its text where the system would misread
// it (UTF-8 without a mark) or could block or never end on it.

#include <optional>
#include <string>

#include "app/OrvitelSettings.h"
#include "core/IniEncoding.h"
#include "seam/FormPlatform.h"

namespace orvitel {

struct SettingsSource {
  ProfileLookup Lookup;                 // owns what it reads from; valid on its own
  std::string Problem;                  // a level-1 line about the file, or empty
  std::optional<IniEncoding> Encoding;  // of the file, when one was read
};

SettingsSource OpenSettingsSource(IFormPlatform& platform, const std::string& path);

// How the log names an encoding, in code page 1251.
std::string IniEncodingLogName(IniEncoding encoding);

}  // namespace orvitel
