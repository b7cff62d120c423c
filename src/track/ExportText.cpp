#include "track/ExportText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvitel {
namespace {

// The first day that four-digit years cannot write: 10000-01-01.
constexpr double kFirstDayBeyondCalendar = 2958466.0;
// Enough for the largest double written with every digit before the point.
constexpr size_t kNumberBufferSize = 400;
constexpr int64_t kMsPerHour = 3600000;
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kMsPerSecond = 1000;

}  // namespace

// std::to_chars never looks at a locale, unlike printf and streams.
std::string FormatFixed(double value, int decimals) {
  char text[kNumberBufferSize];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return std::string();
  return std::string(text, result.ptr);
}

std::string FormatTrimmed(double value, int maxDecimals) {
  std::string text = FormatFixed(value, maxDecimals);
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::optional<int64_t> CalendarMilliseconds(TDateTime value) {
  if (!(value > 0 && value < kFirstDayBeyondCalendar)) return std::nullopt;
  const int64_t ms = DateTimeToMilliseconds(value);
  if (ms <= 0 || ms >= static_cast<int64_t>(kFirstDayBeyondCalendar) * kMsPerDay)
    return std::nullopt;
  return ms;
}

std::string FormatIsoTime(int64_t milliseconds, Fraction fraction) {
  const CivilDateTime c = DecodeDayNumber(milliseconds / kMsPerDay);
  const int64_t ms = milliseconds % kMsPerDay;
  char text[40];
  int length =
      std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.Year, c.Month, c.Day,
                    static_cast<int>(ms / kMsPerHour), static_cast<int>(ms / kMsPerMinute % 60),
                    static_cast<int>(ms / kMsPerSecond % 60));
  if (fraction == Fraction::Always || ms % kMsPerSecond != 0)
    length += std::snprintf(text + length, sizeof text - length, ".%03d",
                            static_cast<int>(ms % kMsPerSecond));
  return std::string(text, length);
}

}  // namespace orvitel
