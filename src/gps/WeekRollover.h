#pragma once
// Receivers that count GPS weeks in ten bits and were made before the last
// rollover report dates exactly 1024 weeks (or a multiple of that) back. No
// true fix is older than the program itself, so such a date is moved forward
// into the 1024 weeks that begin a little before the program's build date.

#include "core/DateTime.h"

namespace orvitel {

inline constexpr int kRolloverDays = 1024 * 7;
// A build made on a machine whose clock ran a little fast must not move a
// true date of its own week.
inline constexpr int kBuildDateSlackDays = 4;

// The date (whole days) a receiver with the rollover fault meant. A date
// inside the window [build date - slack, that + 1024 weeks) comes back as it
// is. A later one can only be a two-digit year read in the wrong century (a
// receiver reporting 1987 sends "87", read as 2087): it is taken 100 years
// back first. Without a build date (0) nothing is moved.
TDateTime MapRolloverDate(TDateTime date, TDateTime buildDate);

}  // namespace orvitel
