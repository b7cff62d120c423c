#pragma once
// Our own private-profile reader, used where the system has none (Linux).
// It answers like GetPrivateProfileStringA on the file's bytes.

#include <string>
#include <string_view>

namespace orvitel {

// The value of key in section of the INI text, or defaultValue when the
// section or the key is missing. Section and key names match without regard
// to case; blanks around the value are dropped, one pair of surrounding
// quotes (single or double) is removed, at most 2047 characters are returned.
std::string ProfileStringFromText(std::string_view iniText, std::string_view section,
                                  std::string_view key, const std::string& defaultValue);

}  // namespace orvitel
