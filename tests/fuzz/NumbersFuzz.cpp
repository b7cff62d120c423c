// The whole input is one text, read as an integer, as an INI integer and as a
// float with either separator; each answer must agree with the C library's
// reading of the same grammar.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Check.h"
#include "ReferenceNumbers.h"
#include "core/Errors.h"
#include "core/Numbers.h"

namespace orvitel::fuzz {
namespace {

constexpr int32_t kUnset = 0x5EED;
// Scaling by powers of ten rounds once per step of 10^27, so a long
// exponent drifts by a few dozen units in the last place at most; 2^-52 is
// far inside what a wrong digit or exponent would give.
constexpr long double kRelativeTolerance = 0x1p-52L;
// Below the normal range the steps round to a multiple of the smallest value.
constexpr long double kAbsoluteTolerance = 4 * std::numeric_limits<long double>::denorm_min();
constexpr long double kLargest = std::numeric_limits<long double>::max();

void CheckInteger(const std::string& text) {
  const std::optional<int32_t> expected = ReferenceInteger(text);
  int32_t value = kUnset;
  const bool ok = TryStrToInt(text, value);
  Require(ok == expected.has_value(), "TryStrToInt accepts exactly the grammar");
  Require(ok ? value == *expected : value == kUnset, "TryStrToInt value as strtoll's");
  Require(StrToIntDef(text, kUnset) == (ok ? value : kUnset), "StrToIntDef as TryStrToInt");

  const std::optional<int32_t> ini = ReferenceIniInteger(text);
  Require(IniIntegerValue(text, kUnset) == ini.value_or(kUnset), "IniIntegerValue as reference");
}

bool NearLargest(long double value) {
  return std::fabs(value) >= kLargest * (1 - kRelativeTolerance);
}

void CheckFloat(const std::string& text, char separator) {
  const std::optional<std::string> spelling = ReferenceFloatSpelling(text, separator);
  long double value = kUnset;
  const bool ok = TryStrToFloat(text, value, separator);
  bool threw = false;
  try {
    const long double thrown = StrToFloat(text, separator);
    Require(ok && (thrown == value || (std::isnan(thrown) && std::isnan(value))),
            "StrToFloat as TryStrToFloat");
  } catch (const EConvertError& e) {
    threw = true;
    // what() ends at the first NUL of the text.
    const std::string message = "'" + text + "' is not a valid floating point value";
    Require(std::strcmp(e.what(), message.c_str()) == 0, "StrToFloat's message names the text");
  }
  Require(threw == !ok, "StrToFloat throws exactly when TryStrToFloat fails");

  if (!spelling) {
    Require(!ok && value == kUnset, "TryStrToFloat rejects what the grammar rejects");
    return;
  }
  const long double expected = std::strtold(spelling->c_str(), nullptr);
  if (!ok) {
    Require(value == kUnset, "a failed conversion leaves the result alone");
    Require(std::isinf(expected) || NearLargest(expected),
            "TryStrToFloat accepts every finite value of the grammar");
    return;
  }
  Require(std::isfinite(value), "TryStrToFloat gives a finite value");
  if (std::isinf(expected)) {
    Require(NearLargest(value), "a value beyond long double fails");
    return;
  }
  Require(std::signbit(value) == std::signbit(expected) || (value == 0 && expected == 0),
          "TryStrToFloat keeps the sign");
  const long double error = std::fabs(value - expected);
  Require(error <= std::fabs(expected) * kRelativeTolerance || error <= kAbsoluteTolerance,
          "TryStrToFloat value as strtold's within rounding");
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  orvitel::fuzz::CheckInteger(text);
  orvitel::fuzz::CheckFloat(text, '.');
  orvitel::fuzz::CheckFloat(text, ',');
  return 0;
}
