#pragma once
// The day the program was built: no clock it may set lies before it.

#include "core/DateTime.h"

namespace orvitel {

TDateTime ProgramBuildDate();

}  // namespace orvitel
