/*
 * Builds a mutex name from a settings path by making it full, upper-casing it, turning its
 * backslashes and, if it is too long, hashing it.
 */
#include "platform/win32/InstanceName.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace orvitel {
namespace {

// Per session, as the tray icon and the window are.
constexpr char kPrefix[] = "Local\\Orvitel:";
constexpr size_t kLongestName = MAX_PATH;
constexpr size_t kHashDigits = 16;

// A fixed function rather than std::hash, so that separate processes get the same name for the
// same path.
uint64_t Fnv1a(const std::string& text) {
  uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

std::string FullPath(const std::string& path) {
  const DWORD needed = GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::string full(needed, '\0');
  // The first call counts the terminating zero, this one does not; hence the resize below.
  const DWORD length = GetFullPathNameA(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::string InstanceMutexName(const std::string& settingsPath) {
  std::string path = FullPath(settingsPath);
  if (!path.empty()) CharUpperBuffA(path.data(), static_cast<DWORD>(path.size()));
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::string prefix = kPrefix;
  if (prefix.size() + path.size() <= kLongestName) return prefix + path;
  char hash[kHashDigits + 1];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Fnv1a(path)));
  // 260 - 14 - 16 - 1 leaves 229 characters; the path has over 246 here, so substr stays in range.
  const size_t tail = kLongestName - prefix.size() - kHashDigits - 1;
  return prefix + hash + "/" + path.substr(path.size() - tail);
}

}  // namespace orvitel
