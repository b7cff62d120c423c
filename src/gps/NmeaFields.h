#pragma once
// Field access, hex digits and the checksum of NMEA sentences, shared by
// every sentence parser.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvitel {

// The text between the n-th comma and the next one (fields count from 0). A
// field with no comma after it, the last one of a sentence, comes back empty.
std::string GetField(const std::string& text, int n);

// 0-15 for "0"-"9" and upper-case "A"-"F"; 255 for anything else.
uint8_t HexDigit(char c);

// The sentence ends in "*" and two upper-case hex digits that equal the
// exclusive or of every character between its first one (the "$") and the
// "*". False for a text too short to hold that.
bool ChecksumMatches(std::string_view sentence);

}  // namespace orvitel
