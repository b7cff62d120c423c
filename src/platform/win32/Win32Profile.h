#pragma once
// Settings values read by the system's private-profile reader.

#include <string>

namespace orvitel {

// GetPrivateProfileStringA into a 2048-byte buffer: at most 2047 characters.
std::string Win32ReadProfileString(const std::string& fileName, const std::string& section,
                                   const std::string& key, const std::string& defaultValue);

}  // namespace orvitel
