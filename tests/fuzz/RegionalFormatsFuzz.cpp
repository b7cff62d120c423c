// Date-time pictures, the calendar behind them and the general number
// format, with regional settings partly from the input: only our own errors
// may leave, dates must read back as they were made, and a number must read
// back within its 15 digits.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "Check.h"
#include "ReferenceCalendar.h"
#include "Values.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/RegionalSettings.h"

namespace orvitel::fuzz {
namespace {

// Formats and parses dates and numbers from one fuzz input and holds the results against rules
// worked out on the test side. The entry point draws the picture first, then the regional
// settings, then the values, so changing the order of the reads changes what a stored input means.
// The settings are handed to three checks: CheckAnyPicture bounds the formatted text,
// CheckCalendar compares with the reference calendar, and CheckGeneralFormat takes the number's
// text apart by hand before reading it back. Broken rules end in Require or Fail.
constexpr size_t kMaxPicture = 512;
constexpr size_t kMaxDesignator = 16;
// The calendar's range in TDateTime: 0001-01-01 to the end of 9999-12-31.
constexpr double kFirstDay = -693593.0;
// Exclusive: 9999-12-31 is day 2958465, and its time of day brings the value close to 2958466
// without reaching it.
constexpr double kEndDay = 2958466.0;
// A year of nine digits is as long as a field gets (values up to the 64-bit
// millisecond limit).
constexpr size_t kLongestNumberField = 10;
// Rounding to 15 digits is off by at most half a unit of the last one; relative to a mantissa near
// 1.00000000000000 that is 5e-15, and the rest is slack for the arithmetic.
constexpr long double kNumberTolerance = 6e-15L;
constexpr long double kLargest = std::numeric_limits<long double>::max();

// The longest text a single picture letter can bring in through a name or designator.
// CheckAnyPicture multiplies it by the picture's length, so a new kind of name in the settings has
// to be counted here too.
size_t LongestName(const RegionalSettings& r) {
  size_t longest = std::max(r.TimeAMString.size(), r.TimePMString.size());
  for (const auto& names : {r.ShortMonthNames, r.LongMonthNames})
    for (const std::string& name : names) longest = std::max(longest, name.size());
  for (const auto& names : {r.ShortDayNames, r.LongDayNames})
    for (const std::string& name : names) longest = std::max(longest, name.size());
  return longest;
}

// Any picture and any value: a text of bounded length or one of our errors.
void CheckAnyPicture(const std::string& picture, double value, const RegionalSettings& regional) {
  // NaN fails both comparisons, so it counts as outside the calendar and is allowed to throw.
  const bool inCalendar = value >= kFirstDay && value < kEndDay;
  try {
    const std::string text = FormatDateTimePicture(picture, value, regional);
    // With a longest name of 9, a picture of 4 characters may give at most 4 * (9 + 10) = 76
    // characters; an empty picture must give an empty text.
    Require(text.size() <= picture.size() * (LongestName(regional) + kLongestNumberField),
            "a picture's text is bounded by the picture");
    // Case matters: 't' stands for the designator, while 'D' or 'Y' is not in the set and must
    // come out as it is, like the '/' in "12/05".
    if (picture.find_first_of("dMyhHmst'\"") == std::string::npos)
      Require(text == picture, "a picture without letters or quotes is literal");
    // The text is dropped; the call is here because it must keep the same rule on exceptions.
    DateTimeToStr(value, regional);
  } catch (const Exception&) {
    Require(!inCalendar, "a date-time of the calendar always formats");
  } catch (...) {
    Fail("only our own errors leave the formatting");
  }
}

// The width is a minimum, padded with zeros: 5 in width 2 gives "05", and 12 in width 1 still
// gives "12".
std::string Digits(int64_t value, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(value));
  return buf;
}

// A civil date and time, valid or not: encoding must accept exactly the real
// ones, and formatting must give their fields back.
void CheckCalendar(FuzzedDataProvider& in, const RegionalSettings& regional) {
  // The ranges run one step past the valid values at both ends, so that refusals are tried as well
  // as real dates and times.
  const int year = in.ConsumeIntegralInRange(0, 10000);
  const int month = in.ConsumeIntegralInRange(0, 13);
  const int day = in.ConsumeIntegralInRange(0, 32);
  const int hour = in.ConsumeIntegralInRange(-1, 24);
  const int minute = in.ConsumeIntegralInRange(-1, 60);
  const int second = in.ConsumeIntegralInRange(-1, 60);
  const int millisecond = in.ConsumeIntegralInRange(-1, 1000);

  // The month has to be checked before ReferenceDaysInMonth is called, which indexes its table
  // with month - 1.
  const bool realDate = year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
                        day <= ReferenceDaysInMonth(year, month);
  const bool realTime = hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
                        second < 60 && millisecond >= 0 && millisecond < 1000;
  TDateTime date = 0, time = 0;
  Require(TryEncodeDate(year, month, day, date) == realDate, "TryEncodeDate takes real dates");
  Require(TryEncodeTime(hour, minute, second, millisecond, time) == realTime,
          "TryEncodeTime takes real times");
  if (!realDate || !realTime) return;
  const int64_t dayNumber = ReferenceDayNumber(year, month, day);
  // Whole days of this size are exact in a double, so equality needs no tolerance.
  Require(date == static_cast<double>(dayNumber), "TryEncodeDate counts days from 1899-12-30");

  // Before 1899-12-30 the time of day counts away from zero, as the whole
  // days do, so that the fraction's magnitude is the time.
  const TDateTime value = date < 0 ? date - time : date + time;
  // 1899-12-29 06:00 is -1 - 0.25 = -1.25; adding the time would give -0.75, whose magnitude reads
  // as 18:00 of day 0.
  const CivilDateTime c = DecodeDateTime(value);
  Require(c.Year == year && c.Month == month && c.Day == day && c.Hour == hour &&
              c.Minute == minute && c.Second == second && c.Millisecond == millisecond,
          "DecodeDateTime gives the encoded fields back");
  const int dayOfWeek = ReferenceDayOfWeek(dayNumber);
  // The reference counts from 0 for Sunday, the decoded field from 1: day 0, a Saturday, is 6
  // there and 7 here.
  Require(c.DayOfWeek == dayOfWeek + 1, "DecodeDateTime's day of the week");

  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  const std::string& designator = hour < 12 ? regional.TimeAMString : regional.TimePMString;
  // Built from the input fields, not from the decoded ones. The designator is arbitrary text and
  // must appear unchanged, even when it holds picture letters.
  const std::string expected = Digits(year, 4) + "-" + Digits(month, 2) + "-" + Digits(day, 2) +
                               " " + Digits(hour, 2) + ":" + Digits(minute, 2) + ":" +
                               Digits(second, 2) + " " + Digits(hour12, 1) + " " + designator +
                               " " + regional.LongDayNames[dayOfWeek] + " " +
                               regional.ShortMonthNames[month - 1];
  Require(FormatDateTimePicture("yyyy-MM-dd HH:mm:ss h tt dddd MMM", value, regional) == expected,
          "a picture shows the encoded fields");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The general format: [-]digits[sep digits][E[-]digits], 15 significant
// digits at most, no trailing zeros, scientific only outside [1e-5, 1e15).
void CheckGeneralFormat(long double value, const RegionalSettings& regional) {
  const std::string text = FloatToStr(value, regional);
  if (std::isnan(value)) return Require(text == "NAN", "NaN is NAN");
  if (std::isinf(value)) return Require(text == (value < 0 ? "-INF" : "INF"), "infinities");
  // Negative zero compares equal to 0 as well, so it must show no sign.
  if (value == 0) return Require(text == "0", "zero is 0");

  size_t i = 0;
  Require((text[0] == '-') == (value < 0), "the sign is shown exactly for negative values");
  if (text[0] == '-') ++i;
  const size_t wholeStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  const std::string whole = text.substr(wholeStart, i - wholeStart);
  std::string fraction;
  if (i < text.size() && text[i] == regional.DecimalSeparator) {
    const size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fraction = text.substr(fractionStart, i - fractionStart);
    Require(!fraction.empty() && fraction.back() != '0', "no separator without digits after it");
  }
  const bool scientific = i < text.size() && text[i] == 'E';
  if (scientific) {
    ++i;
    if (i < text.size() && text[i] == '-') ++i;
    // A '+' gets past this test, but no digit loop consumes it, so the check for leftover text
    // rejects "1E+20".
    Require(i < text.size() && text[i] != '0', "the exponent has no leading zeros");
    while (i < text.size() && IsDigit(text[i])) ++i;
    Require(whole.size() == 1 && whole != "0", "scientific: one leading digit, not zero");
  } else {
    Require(!whole.empty() && (whole == "0" || whole[0] != '0'), "fixed: no leading zeros");
  }
  Require(i == text.size(), "nothing else in a general number");
  const std::string digits = whole + fraction;
  // "0,00123" gives the digits "000123", and 6 - 3 leaves 3 significant ones. If there are only
  // zeros the search returns npos; min turns that into a count of 0, which the next check refuses.
  const size_t significant = digits.size() - std::min(digits.find_first_not_of('0'), digits.size());
  Require(significant >= 1 && significant <= 15, "at most 15 significant digits");

  long double back = 0;
  // A refusal is accepted only within the tolerance of the largest long double, where the
  // permitted error could reach past the range.
  if (!TryStrToFloat(text, back, regional.DecimalSeparator)) {
    Require(std::fabs(value) >= kLargest * (1 - kNumberTolerance), "the text reads back");
    return;
  }
  const long double error = std::fabs(back - value);
  // Subnormals have too few bits for a relative bound: for the smallest one the product underflows
  // to 0, hence the absolute allowance of two steps.
  Require(error <= std::fabs(value) * kNumberTolerance ||
              error <= 2 * std::numeric_limits<long double>::denorm_min(),
          "the text reads back within 15 digits");
  // The value read back decides, not the original: 999999999999999.9 rounds to 1e15 at 15 digits
  // and is rightly shown in scientific form.
  const long double magnitude = std::fabs(back);
  Require(scientific == (magnitude < 1e-5L || magnitude >= 1e15L),
          "scientific form exactly outside [1e-5, 1e15)");
}

// Any double, or any finite extended value (its full exponent range).
long double NumberValue(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
  const uint64_t mantissa = in.ConsumeIntegral<uint64_t>();
  // For the 80-bit extended format, 2^-16445 is the smallest subnormal, and a full 64-bit mantissa
  // times 2^16320 stays just below 2^16384, so the result is finite.
  const int exponent = in.ConsumeIntegralInRange(-16445, 16320);
  const long double value = std::ldexp(static_cast<long double>(mantissa), exponent);
  return in.ConsumeBool() ? -value : value;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  FuzzedDataProvider in(data, size);
  const std::string picture = in.ConsumeRandomLengthString(orvitel::fuzz::kMaxPicture);
  static const RegionalSettings kRussian = RegionalSettings::Russian();
  // A copy, since the separator and designators are overwritten below while kRussian is kept
  // between inputs.
  RegionalSettings regional = in.ConsumeBool() ? kRussian : RegionalSettings::EnglishUS();
  regional.DecimalSeparator = in.ConsumeBool() ? ',' : '.';
  regional.TimeAMString = in.ConsumeRandomLengthString(orvitel::fuzz::kMaxDesignator);
  regional.TimePMString = in.ConsumeRandomLengthString(orvitel::fuzz::kMaxDesignator);

  orvitel::fuzz::CheckAnyPicture(
      picture,
      orvitel::fuzz::AnyDoubleOr(in, orvitel::fuzz::kFirstDay - 10, orvitel::fuzz::kEndDay + 10),
      regional);
  // When the input has run out the provider returns the lowest value of a range, so year and month
  // become 0 and this check ends after the two encoding calls.
  orvitel::fuzz::CheckCalendar(in, regional);
  orvitel::fuzz::CheckGeneralFormat(orvitel::fuzz::NumberValue(in), regional);
  return 0;
}
