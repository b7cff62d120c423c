#pragma once
// The few file-system operations the program needs, the same on both targets.
// Paths are 8-bit text in the system's code page; std::filesystem would read
// them differently on Windows, so the C run-time does the work here.

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvitel {

// True for an existing regular file; a directory does not count.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory and every missing parent; false when it could not.
bool ForceDirectories(const std::string& path);
// Cuts an open file back to the given length.
bool TruncateFile(std::FILE* file, int64_t length);
// The size of an open file, or -1.
int64_t FileSize(std::FILE* file);

}  // namespace orvitel
