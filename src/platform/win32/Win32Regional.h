#pragma once
// The user's regional settings from the user locale.

#include "core/RegionalSettings.h"

namespace orvitel {

// Each field that cannot be read keeps its en-US value.
RegionalSettings Win32RegionalSettings();

}  // namespace orvitel
