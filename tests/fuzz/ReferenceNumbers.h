#pragma once
// Slow readings of the documented number grammars: the grammar is matched
// here by hand, and the value is left to the C library.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace orvitel::fuzz {

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The digits, all of the base, as a magnitude; nullopt beyond 63 bits.
inline std::optional<int64_t> Magnitude(const std::string& digits, int base) {
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (!(base == 16 ? IsHexDigit(c) : IsDecimalDigit(c))) return std::nullopt;
  errno = 0;
  const long long value = std::strtoll(digits.c_str(), nullptr, base);
  if (errno == ERANGE) return std::nullopt;
  return value;
}

// spaces* ["+" | "-"] ("$" hex+ | "0x" hex+ | "0X" hex+ | decimal+), in 32 bits.
inline std::optional<int32_t> ReferenceInteger(const std::string& text) {
  size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (text.compare(i, 1, "$") == 0) {
    base = 16;
    i += 1;
  } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  const std::optional<int64_t> magnitude = Magnitude(text.substr(i), base);
  if (!magnitude) return std::nullopt;
  const int64_t value = negative ? -*magnitude : *magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// "0x"/"0X" and at least one more character: hexadecimal digits only, no
// sign, no blanks. Anything else reads as ReferenceInteger.
inline std::optional<int32_t> ReferenceIniInteger(const std::string& text) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    const std::optional<int64_t> magnitude = Magnitude(text.substr(2), 16);
    if (!magnitude || *magnitude > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(*magnitude);
  }
  return ReferenceInteger(text);
}

// spaces* sign? (digit+ [sep digit*] | sep digit+) [("e"|"E") sign? digit+] spaces*
// rewritten in the C locale's spelling for strtold, or nullopt when the text
// does not match. The separator must be no digit, sign, blank or "e".
inline std::optional<std::string> ReferenceFloatSpelling(const std::string& text, char separator) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return std::nullopt;
  const size_t end = text.find_last_not_of(' ') + 1;
  std::string spelling;
  size_t i = begin;
  auto digits = [&] {
    const size_t from = i;
    while (i < end && IsDecimalDigit(text[i])) spelling += text[i++];
    return i - from;
  };
  if (text[i] == '+' || text[i] == '-') spelling += text[i++];
  size_t mantissaDigits = digits();
  if (i < end && text[i] == separator) {
    ++i;
    spelling += '.';
    mantissaDigits += digits();
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    spelling += 'e';
    if (i < end && (text[i] == '+' || text[i] == '-')) spelling += text[i++];
    if (digits() == 0) return std::nullopt;
  }
  if (i != end) return std::nullopt;
  return spelling;
}

}  // namespace orvitel::fuzz
