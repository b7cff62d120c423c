#pragma once
// What the file-system layer needs of each OS; one implementation file per
// OS, chosen by the build.

#include <string>

namespace orvitel {

enum class PathKind { None, File, Directory, Other };

PathKind PathKindOf(const std::string& path);
// Creates one directory whose parent exists.
bool MakeDirectory(const std::string& path);
// A character that separates the parts of a path in names the user gives.
bool IsPathSeparator(char c);

}  // namespace orvitel
