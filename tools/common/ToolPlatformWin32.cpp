#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "ToolPlatform.h"
#include "platform/win32/Win32Regional.h"

namespace orvitel::tools {

// The ANSI functions: names in the same code page as the paths fopen takes.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  std::string pattern = dir;
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAA found;
  const HANDLE handle = FindFirstFileA(pattern.c_str(), &found);
  std::vector<std::string> names;
  if (handle == INVALID_HANDLE_VALUE) {
    // A drive's root may hold nothing at all, not even "." and "..".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
    return std::nullopt;
  }
  do {
    names.emplace_back(found.cFileName);
  } while (FindNextFileA(handle, &found));
  FindClose(handle);
  return names;
}

void SetBinaryStdout() { _setmode(_fileno(stdout), _O_BINARY); }

std::string ExecutablePath() {
  // Paths longer than this do not start a program anyway.
  constexpr size_t kLongestPath = 32768;
  std::string path(MAX_PATH, '\0');
  while (path.size() <= kLongestPath) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
  return std::string();
}

RegionalSettings UserRegionalSettings() { return Win32RegionalSettings(); }

// The program's text is already in the ANSI code page.
std::string TerminalText(const std::string& cp1251) { return cp1251; }

}  // namespace orvitel::tools
