#pragma once
// What the file-system layer needs of each OS; one implementation file per
// OS, chosen by the build.

#include <cstdint>
#include <string>

#include "core/FileSystem.h"

namespace orvitel {

PathKind PathKindOf(const std::string& path, int64_t* size = nullptr);
// Creates one directory whose parent exists.
bool MakeDirectory(const std::string& path);
// A character that separates the parts of a path in names the user gives.
bool IsPathSeparator(char c);

// From now on this process names files in UTF-8, as the tools do: on Windows
// through the wide-character calls (the program's own paths stay in the ANSI
// code page); POSIX names are bytes either way. Called once, before any
// other thread starts.
void UseUtf8Paths();

}  // namespace orvitel
