#pragma once
// The time line of an SRT entry: offsets from the video's start written as
// HH:MM:SS,mmm.

#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace orvitel {

// The value in decimal with "0" in front until it is at least width long.
std::string ZeroPad(int64_t value, int width);

// "start --> end", each offset (days) rounded to whole milliseconds with
// halves to even and its sign dropped. Hours are written in full (two digits
// at least), so a video longer than a day keeps counting up.
std::string SrtTimeRange(TDateTime start, TDateTime end);

// The same for offsets already in milliseconds.
std::string SrtTimeRangeMs(int64_t startMs, int64_t endMs);

}  // namespace orvitel
