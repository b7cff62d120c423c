/*
 * Finds fields by counting commas from the start on each call, and turns hex characters into
 * values.
 */
#include "gps/RmcFields.h"

namespace orvitel {

std::string GetField(const std::string& text, int n) {
  std::string::size_type start = 0;
  for (int i = 0; i < n; ++i) {
    const auto comma = text.find(',', start);
    // In "A,B,C", n = 1 gives "B"; n = 3 ends here.
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
  const auto end = text.find(',', start);
  if (end == std::string::npos) return {};
  return text.substr(start, end - start);
}

uint8_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<uint8_t>(c - 'A' + 10);
  return 255;
}

}  // namespace orvitel
