#pragma once

#include <string>

#include "gps/NmeaEvents.h"

namespace orvitel {

// Cuts every complete sentence off the front of the buffer and tells the
// sink about each one, and about each broken line, in stream order. Called
// after each byte is appended; what is left waits for the next byte.
void FrameSentences(std::string& buffer, IFramingSink& sink);

}  // namespace orvitel
