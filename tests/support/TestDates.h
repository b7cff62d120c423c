#pragma once

#include "core/DateTime.h"

namespace orvitel::testing {

// A calendar day as a TDateTime (midnight); a day that does not exist fails
// the test that asks for it.
TDateTime Day(int year, int month, int day);

}  // namespace orvitel::testing
