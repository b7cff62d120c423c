#pragma once
// Numbers and times as the export formats write them: '.' as the decimal
// point and ISO 8601 times, whatever the locale of the process or the stream.

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"

namespace orvitel {

// The value with exactly that many decimals.
std::string FormatFixed(double value, int decimals);
// At most that many decimals, without trailing zeros or a bare point.
std::string FormatTrimmed(double value, int maxDecimals);

// Milliseconds since 1899-12-30 00:00 for a time after that moment and
// before the year 10000, the range an ISO 8601 time of four-digit years
// can hold; nullopt otherwise (zero being the time of no GPS fix yet).
std::optional<int64_t> CalendarMilliseconds(TDateTime value);

enum class Fraction {
  WhenNotWhole,  // ".zzz" only when the milliseconds are not zero
  Always,        // always ".zzz"
};

// "yyyy-mm-ddThh:nn:ss[.zzz]" of a time CalendarMilliseconds accepts.
std::string FormatIsoTime(int64_t milliseconds, Fraction fraction);

}  // namespace orvitel
