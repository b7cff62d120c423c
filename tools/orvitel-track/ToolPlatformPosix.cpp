#include <dirent.h>

#include "ToolPlatform.h"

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

}  // namespace orvitel::tools
