#include <dirent.h>
#include <unistd.h>

#include <clocale>

#include "ToolPlatform.h"
#include "core/Cp1251.h"
#include "core/FileSystemOs.h"
#include "platform/posix/PosixRegional.h"

namespace orvitel::tools {

std::vector<std::string> StartTool(int argc, char** argv) {
  UseUtf8Paths();
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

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

std::string TerminalText(const std::string& cp1251) { return Utf8FromCp1251(cp1251); }

// The program opens these bytes as they are.
std::string PathFromProgramText(const std::string& text) { return text; }

// The shell's bytes, as they have always been stored.
std::string ProgramTextFromTool(const std::string& utf8) { return utf8; }

void WriteText(std::FILE* stream, const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
}

}  // namespace orvitel::tools
