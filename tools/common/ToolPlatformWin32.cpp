#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "ToolPlatform.h"
#include "Wildcards.h"
#include "core/Cp1251.h"
#include "core/FileSystemOs.h"
#include "platform/win32/Win32Regional.h"

namespace orvitel::tools {
namespace {

std::string Utf8(const wchar_t* text, size_t length) {
  if (length == 0) return std::string();
  const int units = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, units, out.data(), size, nullptr, nullptr);
  return out;
}

std::string Utf8(const std::wstring& text) { return Utf8(text.data(), text.size()); }

// Bytes that are no text of the code page come out as U+FFFD.
std::wstring Wide(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int bytes = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, 0, text.data(), bytes, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), bytes, out.data(), length);
  return out;
}

// Some consoles take no more than about 64 KiB in one call.
constexpr size_t kConsoleChunk = 8192;

void WriteConsole(HANDLE console, const std::wstring& text) {
  size_t at = 0;
  while (at < text.size()) {
    size_t count = std::min(kConsoleChunk, text.size() - at);
    // A surrogate pair stays whole.
    if (count > 1 && at + count < text.size() && IS_HIGH_SURROGATE(text[at + count - 1])) --count;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
        written == 0)
      return;
    at += written;
  }
}

}  // namespace

std::vector<std::string> StartTool(int argc, char** argv) {
  UseUtf8Paths();
  const wchar_t* line = GetCommandLineW();
  if (line == nullptr) return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
  return ExpandWildcards(SplitCommandLine(Utf8(line, wcslen(line))), ListDirectory);
}

std::optional<std::vector<std::string>> ListDirectory(const std::string& dir) {
  std::string pattern = dir;
  // "C:" is the current folder of drive C, "C:\" its root.
  if (!pattern.empty() && pattern.back() != '\\' && pattern.back() != '/' && pattern.back() != ':')
    pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found;
  const HANDLE handle = FindFirstFileW(Wide(pattern, CP_UTF8).c_str(), &found);
  std::vector<std::string> names;
  if (handle == INVALID_HANDLE_VALUE) {
    // A drive's root may hold nothing at all, not even "." and "..".
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return names;
    return std::nullopt;
  }
  do {
    names.push_back(Utf8(found.cFileName, wcslen(found.cFileName)));
  } while (FindNextFileW(handle, &found));
  FindClose(handle);
  return names;
}

void SetBinaryStdout() { _setmode(_fileno(stdout), _O_BINARY); }

std::string ExecutablePath() {
  // Paths longer than this do not start a program anyway.
  constexpr size_t kLongestPath = 32768;
  std::wstring path(MAX_PATH, L'\0');
  while (path.size() <= kLongestPath) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return Utf8(path);
    }
    path.resize(path.size() * 2);
  }
  return std::string();
}

RegionalSettings UserRegionalSettings() { return Win32RegionalSettings(); }

std::string TerminalText(const std::string& cp1251) { return Utf8FromCp1251(cp1251); }

// The program opens its paths in the ANSI code page.
std::string PathFromProgramText(const std::string& text) { return Utf8(Wide(text, CP_ACP)); }

// As the run-time makes argv: characters the code page lacks take their
// nearest likeness or '?'.
std::string ProgramTextFromTool(const std::string& utf8) {
  const std::wstring wide = Wide(utf8, CP_UTF8);
  if (wide.empty()) return std::string();
  const int units = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), units, out.data(), size, nullptr, nullptr);
  return out;
}

void WriteText(std::FILE* stream, const std::string& utf8) {
  const intptr_t os = _get_osfhandle(_fileno(stream));
  const HANDLE handle = reinterpret_cast<HANDLE>(os);
  DWORD mode = 0;
  if (os == -1 || !GetConsoleMode(handle, &mode)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
    return;
  }
  // What the stream holds yet goes first.
  std::fflush(stream);
  WriteConsole(handle, Wide(utf8, CP_UTF8));
}

}  // namespace orvitel::tools
