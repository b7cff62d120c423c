#pragma once
// One GPS sample, as one value from the reader's snapshot to the live record,
// the expansion memo, the subtitle run and the record bytes. A value the
// receiver may or may not give is optional here, so that a new one (altitude,
// satellites, HDOP) is one more member and every comparison takes it along.

#include <cstdint>
#include <optional>

#include "core/DateTime.h"

namespace orvitel {

// Degrees, WGS84, north and east positive.
struct GeoPosition {
  double Latitude = 0;
  double Longitude = 0;

  bool operator==(const GeoPosition&) const = default;
};

struct GpsSample {
  TDateTime GpsTime = 0;  // UTC, whole seconds
  uint8_t Status = 0;     // TGpsStatus, as records store it
  // Extended, as the receiver's fix keeps them; a record holds them rounded
  // to what its doubles carry (speed to 0.1 km/h, course to whole degrees).
  long double Speed = 0;   // km/h
  long double Course = 0;  // degrees
  std::optional<GeoPosition> Position;
  // From GGA or GNS, each only while it is as fresh as a fix would be.
  // Initialised, so that a sample written out up to its position needs no more.
  std::optional<int32_t> Satellites{};  // in use
  std::optional<double> Hdop{};
  std::optional<double> Altitude{};     // metres above mean sea level
  std::optional<int32_t> FixQuality{};  // GGA's quality digit

  bool operator==(const GpsSample&) const = default;
};

}  // namespace orvitel
