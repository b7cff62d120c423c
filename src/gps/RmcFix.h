#pragma once

#include <cstdint>

#include "core/DateTime.h"
#include "gps/RmcParser.h"

namespace orvitel {

// Degrees, WGS84, north and east positive.
struct GeoPosition {
  double Latitude = 0;
  double Longitude = 0;
};

// The current fix as the reader keeps it.
struct RmcFix {
  long double Speed = 0;   // km/h
  long double Course = 0;  // degrees
  TDateTime GpsTime = 0;   // UTC, whole seconds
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
