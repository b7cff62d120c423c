#pragma once
// The Linux program's -h and --help.

#include <string>
#include <vector>

namespace orvitel {

// True when the first argument asks for the usage text instead of naming a
// video: "-h" or "--help".
bool IsHelpRequest(const std::vector<std::string>& arguments);

std::string UsageText(const std::string& settingsPath);

}  // namespace orvitel
