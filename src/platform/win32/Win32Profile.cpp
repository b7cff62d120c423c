/*
 * Reads one settings value through a fixed stack buffer; a missing file, section or key yields the
 * default.
 */
#include "platform/win32/Win32Profile.h"

#include <windows.h>

namespace orvitel {
namespace {
constexpr DWORD kProfileBufferSize = 2048;
}  // namespace

std::string Win32ReadProfileString(const std::string& fileName, const std::string& section,
                                   const std::string& key, const std::string& defaultValue) {
  char buffer[kProfileBufferSize] = {};
  const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                                buffer, kProfileBufferSize, fileName.c_str());
  // The returned length excludes the terminator: a value of 3000 characters is cut to 2047 and
  // reported as 2047.
  return std::string(buffer, length < kProfileBufferSize ? length : kProfileBufferSize - 1);
}

}  // namespace orvitel
