#include "gps/NmeaFields.h"

namespace orvitel {

std::string GetField(const std::string& text, int n) {
  std::string::size_type start = 0;
  for (int i = 0; i < n; ++i) {
    const auto comma = text.find(',', start);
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

bool ChecksumMatches(std::string_view s) {
  const std::size_t n = s.size();
  if (n < 3 || s[n - 3] != '*') return false;
  const uint8_t high = HexDigit(s[n - 2]);
  const uint8_t low = HexDigit(s[n - 1]);
  if (high > 15 || low > 15) return false;
  uint8_t sum = 0;
  for (std::size_t i = 1; i < n - 3; ++i) sum ^= static_cast<uint8_t>(s[i]);
  return sum == high * 16 + low;
}

}  // namespace orvitel
