#pragma once
// Records for the export writers' tests.

#include <optional>

#include "core/DateTime.h"
#include "track/GpsDataType.h"
#include "track/RecordPosition.h"

namespace orvitel::testing {

// 2024-05-17 at the given time of day.
inline TDateTime May17(int hour, int minute, int second, int ms = 0) {
  return 45429.0 + ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + ms) / 86400000.0;
}

// A record taken at UTC+3, with a position unless none is given.
inline TGpsDataType Point(TDateTime gps, std::optional<GeoPosition> position, double speed = 0,
                          double heading = 0) {
  TGpsDataType r;
  r.Sample.GpsTime = gps;
  r.LocalTime = gps + 0.125;
  r.TzBias = -0.125;
  r.Sample.Speed = speed;
  r.Sample.Course = heading;
  r.Sample.Status = 4;
  if (position) SetRecordPosition(r, position->Latitude, position->Longitude);
  return r;
}

// The record with the receiver's extras, as a version-4 record holds them.
inline TGpsDataType WithExtras(TGpsDataType r, std::optional<int32_t> satellites,
                               std::optional<double> hdop, std::optional<double> altitude,
                               std::optional<int32_t> quality) {
  r.HoldsExtras = true;
  r.Sample.Satellites = satellites;
  r.Sample.Hdop = hdop;
  r.Sample.Altitude = altitude;
  r.Sample.FixQuality = quality;
  return r;
}

}  // namespace orvitel::testing
