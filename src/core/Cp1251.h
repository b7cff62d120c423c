#pragma once
// All text the program handles is 8-bit, code page 1251. Our sources are
// UTF-8, so the Russian messages are written naturally and converted here.

#include <string>
#include <string_view>

namespace orvitel {

// UTF-8 to code page 1251. Characters the code page lacks become '?', and so
// does each malformed sequence.
std::string Cp1251(std::string_view utf8);

// UTF-16 little-endian bytes to code page 1251; surrogates and characters the
// code page lacks become '?'.
std::string Cp1251FromUtf16Le(std::string_view bytes);

// Code page 1251 to UTF-8, for a Linux terminal.
std::string Utf8FromCp1251(std::string_view text);

}  // namespace orvitel
