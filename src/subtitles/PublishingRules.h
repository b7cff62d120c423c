#pragma once
// The timing and text rules of the 100 ms publishing cycle, apart from the
// form that runs it.

#include <string>

#include "core/DateTime.h"

namespace orvitel {

// Every slot is sent again, changed or not, once this much has passed.
inline constexpr TDateTime kResendWindow = 10.0 / 86400.0;
// Track records follow each other by more than this, in PC time.
inline constexpr TDateTime kRecordInterval = 1.0 / 86400.0;
// The window title the subtitle texts go to.
inline constexpr const char* kKestrovanTitle = "Kestrovan";

// The speed to 0.1 km/h, halves to the even neighbour. A speed too large to
// round throws Exception, which ends the tick.
long double RoundSpeedToTenth(long double speed);

// True when more than the re-send window has passed since it started, or the
// clock now lies before its start.
bool ResendWindowLapsed(TDateTime now, TDateTime windowStart);

// True when more than the record interval has passed since the last append,
// or the clock now lies before it.
bool RecordIntervalPassed(TDateTime now, TDateTime lastRecord);

// "Say" + the slot as one digit + the text, no separator.
std::string SayMessage(int slot, const std::string& text);

}  // namespace orvitel
