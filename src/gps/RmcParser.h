#pragma once

#include <string>

#include "core/DateTime.h"
#include "gps/NmeaEvents.h"

namespace orvitel {

// What one sentence gave, before anything is stored. Fields the parse did
// not reach keep their defaults.
struct RmcParse {
  RmcOutcome Outcome = RmcOutcome::TooShort;
  bool ReachedStatus = false;  // checksum and date length passed: Valid is stored
  bool Valid = false;          // the status letter was "A"
  bool HasDate = false;
  TDateTime Date = 0;  // whole days
  bool HasTime = false;
  TDateTime TimeOfDay = 0;
  long double Speed = 0;   // km/h; with Complete only
  long double Course = 0;  // degrees; with Complete only
  // Degrees, north and east positive; with Complete only, and only when the
  // four position fields are all present and well formed.
  bool HasPosition = false;
  double Latitude = 0;
  double Longitude = 0;
};

// Parses one framed $GPRMC sentence. Pure: no state, no lock, no clock.
RmcParse ParseRmc(const std::string& sentence);

}  // namespace orvitel
