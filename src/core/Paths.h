#pragma once
// Path helpers. The Windows build separates path parts with a backslash, the
// Linux build with a slash; everything else about paths is the same.

#include <string>

namespace orvitel {

// The separator the system writes between path parts.
extern const char kPathDelimiter;
// True for a character that ends a path's directory part ('\\' and ':' on
// Windows, '/' on Linux).
bool IsPathDelimiter(char c);

// The path with a trailing delimiter, unless it already ends in one.
std::string IncludeTrailingPathDelimiter(const std::string& path);
// Everything after the last delimiter (on Windows also after the last ':').
std::string ExtractFileName(const std::string& path);
// Everything up to and including the last delimiter (or ':' on Windows).
std::string ExtractFilePath(const std::string& path);
// The path with the extension of its file name part (from its last '.') replaced.
std::string ChangeFileExt(const std::string& path, const std::string& extension);

}  // namespace orvitel
