#pragma once
// Captures written in the tests: sentences with their checksums appended and
// CR LF line ends, opened as from a port that starts at a line end.

#include <cstdio>
#include <initializer_list>
#include <string>

namespace orvitel::testing {

// "$GPRMC,...*" gets its two hex digits; any other text stays as it is.
inline std::string Summed(const std::string& line) {
  if (line.size() < 2 || line.front() != '$' || line.back() != '*') return line;
  unsigned sum = 0;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) sum ^= static_cast<unsigned char>(line[i]);
  char digits[3];
  std::snprintf(digits, sizeof digits, "%02X", sum);
  return line + digits;
}

inline std::string Capture(std::initializer_list<std::string> lines) {
  std::string bytes = "\r\n";
  for (const std::string& line : lines) bytes += Summed(line) + "\r\n";
  return bytes;
}

}  // namespace orvitel::testing
