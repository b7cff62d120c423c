#include <dirent.h>
#include <unistd.h>

#include <clocale>

#include "ToolPlatform.h"
#include "core/Cp1251.h"
#include "platform/posix/PosixRegional.h"

namespace orvitel::tools {

std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  DIR* handle = opendir(dir.c_str());
  if (handle == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(handle)) names.emplace_back(entry->d_name);
  closedir(handle);
  return names;
}

void SetBinaryStdout() {}  // POSIX streams do not translate line ends

std::string ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return std::string();
  return std::string(buffer, static_cast<size_t>(n));
}

RegionalSettings UserRegionalSettings() {
  std::setlocale(LC_ALL, "");
  return PosixRegionalSettings();
}

// A Linux terminal takes UTF-8.
std::string TerminalText(const std::string& cp1251) { return Utf8FromCp1251(cp1251); }

}  // namespace orvitel::tools
