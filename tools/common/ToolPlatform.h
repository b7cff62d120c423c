#pragma once
// The few OS calls of the companion tools, one file per target.

#include <optional>
#include <string>
#include <vector>

#include "core/RegionalSettings.h"

namespace orvitel::tools {

// The names (not paths) of the entries of a directory, in no particular
// order; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ListDirectory(const std::string& dir);

// Standard output as bytes: no line-end translation, so that both targets
// write the same file.
void SetBinaryStdout();

// The full path of the running tool's executable; empty when unknown.
std::string ExecutablePath();

// The user's regional settings, as the program reads them at its start.
RegionalSettings UserRegionalSettings();

// A message of the program's (code page 1251) as the terminal shows it.
std::string TerminalText(const std::string& cp1251);

}  // namespace orvitel::tools
