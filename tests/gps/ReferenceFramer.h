#pragma once
// The framing as it was first written: after every byte it searches the
// whole buffer again. Kept unchanged as the yardstick the framer in src/gps
// is compared with; it is not used by the program.

#include <string>

#include "gps/NmeaEvents.h"

namespace orvitel::reference {

void FrameSentences(std::string& buffer, IFramingSink& sink);

}  // namespace orvitel::reference
