#pragma once
// Field access and hex digits for NMEA sentences.

#include <cstdint>
#include <string>

namespace orvitel {

// The text between the n-th comma and the next one (fields count from 0). A
// field with no comma after it, the last one of a sentence, comes back empty.
std::string GetField(const std::string& text, int n);

// 0-15 for "0"-"9" and upper-case "A"-"F"; 255 for anything else.
uint8_t HexDigit(char c);

}  // namespace orvitel
