#pragma once

#include <cstdint>

#include "core/GpsSample.h"
#include "gps/RmcParser.h"

namespace orvitel {

// The current fix as the reader keeps it. The sample's status is not kept
// here: the reader's FStatus holds it, and GetData adds it to the copy.
struct RmcFix {
  GpsSample Sample;
  bool Valid = false;
  uint32_t LastFixTick = 0;
  bool Stale = false;  // seen older than the freshness limit since the last parse

  bool operator==(const RmcFix&) const = default;
};

// Writes what a parse produced into the fix, field by field in the order the
// parse reached them, so a date that converts and a time that does not still
// leave the date stored. Returns true when the parse was complete: the caller
// then sets the status from the fix's validity.
bool CommitRmc(const RmcParse& parse, uint32_t tick, RmcFix& fix);

}  // namespace orvitel
