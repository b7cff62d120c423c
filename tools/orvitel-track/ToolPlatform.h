#pragma once
// The few OS calls of orvitel-track's export, one file per target.

#include <optional>
#include <string>
#include <vector>

namespace orvitel::tools {

// The names (not paths) of the entries of a directory, in no particular
// order; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir);

// Standard output as bytes: no line-end translation, so that both targets
// write the same file.
void SetBinaryStdout();

}  // namespace orvitel::tools
