#pragma once
// Number conversions with the run-time library's rules.

#include <cstdint>
#include <string>

namespace orvitel {

// A 32-bit whole number: leading blanks, an optional sign, then decimal
// digits, or hexadecimal digits after "$" or "0x"/"0X". Nothing may follow.
// A value outside the 32-bit range fails instead of wrapping.
bool TryStrToInt(const std::string& text, int32_t& result);
int32_t StrToIntDef(const std::string& text, int32_t defaultValue);

// An integer key of an INI file: a text longer than two characters that
// begins with "0x" or "0X" is read as hexadecimal; otherwise TryStrToInt.
bool TryIniIntegerValue(const std::string& text, int32_t& result);
int32_t IniIntegerValue(const std::string& text, int32_t defaultValue);

// A decimal number with the given separator: blanks around it, an optional
// sign, digits with an optional fraction, an optional exponent (E or e with
// an optional sign). No thousands separators.
bool TryStrToFloat(const std::string& text, long double& result, char decimalSeparator);
// As TryStrToFloat; on failure throws EConvertError with the message
// "'<text>' is not a valid floating point value".
long double StrToFloat(const std::string& text, char decimalSeparator);

std::string IntToStr(int64_t value);

}  // namespace orvitel
