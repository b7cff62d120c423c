#include "core/Numbers.h"

#include <algorithm>
#include <cmath>

#include "core/Errors.h"

namespace orvitel {
namespace {

int HexDigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

}  // namespace

// Blanks are spaces only. A hexadecimal text is a magnitude like a decimal
// one: "$FFFFFFFF" is too large rather than -1.
bool TryStrToInt(const std::string& text, int32_t& result) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return false;
  // The magnitude may reach 2^31 only for a negative number.
  const int64_t limit = negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  result = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

int32_t StrToIntDef(const std::string& text, int32_t defaultValue) {
  int32_t value = 0;
  return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryIniIntegerValue(const std::string& text, int32_t& result) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return TryStrToInt("$" + text.substr(2), result);
  return TryStrToInt(text, result);
}

int32_t IniIntegerValue(const std::string& text, int32_t defaultValue) {
  int32_t value = 0;
  return TryIniIntegerValue(text, value) ? value : defaultValue;
}

namespace {

// Digits held exactly in the 64-bit mantissa; later digits only move the exponent.
constexpr int kMaxExactDigits = 19;
// 10^27 is the largest power of ten a long double holds exactly (5^27 < 2^64).
constexpr int kMaxExactPowerOfTen = 27;
// Far beyond the range of long double; keeps a silly exponent from overflowing.
constexpr int kExponentClamp = 100000;

long double ExactPowerOfTen(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// mantissa * 10^exponent. When the mantissa has at most 19 digits and the
// exponent at most 27 in magnitude, this is one rounding of exact operands,
// so the result is the nearest long double; both targets compute the same.
long double ScaleByPowerOfTen(uint64_t mantissa, int exponent) {
  long double value = static_cast<long double>(mantissa);
  if (value == 0) return 0;
  while (exponent > 0) {
    const int step = std::min(exponent, kMaxExactPowerOfTen);
    value *= ExactPowerOfTen(step);
    exponent -= step;
  }
  while (exponent < 0) {
    const int step = std::min(-exponent, kMaxExactPowerOfTen);
    value /= ExactPowerOfTen(step);
    exponent += step;
  }
  return value;
}

}  // namespace

// Parsed by hand rather than with the C library, whose separator follows the
// process locale, and whose long double reading differs between targets.
// Blanks are spaces only. Digits on one side of the separator are enough
// ("5." and ".5"); a separator alone is not a number. A value too large for
// long double fails; one too small for it reads as 0.
bool TryStrToFloat(const std::string& text, long double& result, char decimalSeparator) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;

  size_t i = begin;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t mantissa = 0;
  int significantDigits = 0;
  int exponent = 0;
  size_t mantissaDigits = 0;
  auto takeDigit = [&](char ch, bool fraction) {
    ++mantissaDigits;
    if (significantDigits == 0 && ch == '0') {
      if (fraction) --exponent;
      return;
    }
    if (significantDigits < kMaxExactDigits) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(ch - '0');
      ++significantDigits;
      if (fraction) --exponent;
    } else if (!fraction) {
      ++exponent;
    }
  };
  while (i < end && IsDigit(text[i])) takeDigit(text[i++], false);
  if (i < end && text[i] == decimalSeparator) {
    ++i;
    while (i < end && IsDigit(text[i])) takeDigit(text[i++], true);
  }
  if (mantissaDigits == 0) return false;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    int written = 0;
    size_t exponentDigits = 0;
    while (i < end && IsDigit(text[i])) {
      written = std::min(written * 10 + (text[i++] - '0'), kExponentClamp);
      ++exponentDigits;
    }
    if (exponentDigits == 0) return false;
    exponent += negativeExponent ? -written : written;
  }
  if (i != end) return false;

  const long double value = ScaleByPowerOfTen(mantissa, exponent);
  if (std::isinf(value)) return false;
  result = negative ? -value : value;
  return true;
}

long double StrToFloat(const std::string& text, char decimalSeparator) {
  long double value = 0;
  if (!TryStrToFloat(text, value, decimalSeparator))
    throw EConvertError("'" + text + "' is not a valid floating point value");
  return value;
}

std::string IntToStr(int64_t value) { return std::to_string(value); }

}  // namespace orvitel
