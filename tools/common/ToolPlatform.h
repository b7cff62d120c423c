#pragma once
// The few OS calls of the companion tools, one file per target. A tool's
// text is UTF-8, its paths among it: on Windows they reach the OS through the
// wide-character calls, so that a name outside the ANSI code page works.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/RegionalSettings.h"

namespace orvitel::tools {

// Sets the process up as a tool and gives its arguments as the user typed
// them, in UTF-8: on Windows read from the wide command line, with
// wildcards expanded as Windows programs expand them; elsewhere the shell
// has done that, and argv is taken as it is.
std::vector<std::string> StartTool(int argc, char** argv);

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

// A message or value of the program's (code page 1251) as a tool's text.
std::string TerminalText(const std::string& cp1251);

// A path the program would open (from its settings file) as a tool's path.
std::string PathFromProgramText(const std::string& text);

// A tool's text (an argument) as the program's, for what it stores: the bytes
// a Windows program has in its arguments, in the ANSI code page.
std::string ProgramTextFromTool(const std::string& utf8);

// Writes a tool's text to standard output or standard error, flushed: a
// Windows console gets it through the wide-character interface, so that
// every character shows; a file or pipe gets the UTF-8 bytes.
void WriteText(std::FILE* stream, const std::string& utf8);

#ifdef __MINGW32__
#define ORVITEL_PRINTF_STYLE gnu_printf
#else
#define ORVITEL_PRINTF_STYLE printf
#endif
// printf into WriteText.
void WriteFormatted(std::FILE* stream, const char* format, ...)
    __attribute__((format(ORVITEL_PRINTF_STYLE, 2, 3)));

}  // namespace orvitel::tools
