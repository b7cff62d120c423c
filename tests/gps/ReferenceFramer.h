#pragma once
// The framing as it was first written: after every byte it searches the
// whole buffer again. Kept unchanged as the yardstick the framer in src/gps
// is compared with; it is not used by the program.

#include <string>
#include <vector>

#include "gps/NmeaEvents.h"

namespace orvitel::reference {

// Takes the RMC sentences of GPS-only receivers ("$GPRMC,").
void FrameSentences(std::string& buffer, IFramingSink& sink);
// Takes the RMC sentences of the talkers given.
void FrameSentences(std::string& buffer, IFramingSink& sink,
                    const std::vector<std::string>& talkers);

}  // namespace orvitel::reference
