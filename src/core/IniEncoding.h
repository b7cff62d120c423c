#pragma once
// How the bytes of a settings file are to be taken. Editors save it in one of
// four ways: code page 1251 (the old default), UTF-8 with a byte-order mark,
// UTF-16 with one, and UTF-8 without a mark (what Notepad saves today).

#include <string>
#include <string_view>

namespace orvitel {

enum class IniEncoding { Cp1251, Utf8Marked, Utf8Unmarked, Utf16Marked };

// Marks decide first. A text without one is UTF-8 only when every byte is
// part of well-formed UTF-8 and at least one character takes more than one
// byte; plain ASCII reads the same either way and is code page 1251.
IniEncoding IniEncodingOf(std::string_view bytes);

// The text as the INI reader is to see it: unmarked UTF-8 converted to code
// page 1251 (characters it lacks become '?'), every other text unchanged,
// since the reader knows the marks itself.
std::string IniTextForReading(std::string_view bytes, IniEncoding encoding);

}  // namespace orvitel
