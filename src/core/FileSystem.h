#pragma once
// The few file-system questions the program asks, the same on both targets.

#include <string>

namespace orvitel {

// True for an existing regular file; a directory does not count.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory and every missing parent; false when it could not.
bool ForceDirectories(const std::string& path);

}  // namespace orvitel
