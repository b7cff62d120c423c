#pragma once
// The name of the mutex that marks the one ordinary instance per settings
// file. Two spellings of one file give one name: the path is made full and
// upper-cased in the ANSI code page, as the file system compares names.

#include <string>

namespace orvitel {

// "Local\Orvitel:" then the path with its backslashes (not allowed in an
// object name) as slashes; a path too long for an object name keeps its tail
// after a hash of the whole.
std::string InstanceMutexName(const std::string& settingsPath);

}  // namespace orvitel
