#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "ToolPlatform.h"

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

}  // namespace orvitel::tools
