#pragma once
// The RmcTalkers value that takes the talkers a receiver was found to use as
// well as those taken now: "GN,GP" for a receiver sending $GNRMC to a
// program that takes GP. Free of the tool, so that the reader's own note
// could word its setting with it.

#include <string>
#include <vector>

#include "gps/RmcTalkers.h"

namespace orvitel {

// The senders first, in the order given and each once, then the IDs taken.
std::string TalkersTaking(const std::vector<std::string>& senders, const RmcTalkers& taken);

}  // namespace orvitel
