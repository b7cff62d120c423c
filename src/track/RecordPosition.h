#pragma once
// Where a record was taken: latitude and longitude in degrees (WGS84, north
// and east positive), kept in the record's two spare 10-byte fields.

#include <optional>

#include "core/GpsSample.h"
#include "track/GpsDataType.h"

namespace orvitel {

inline constexpr double kMaxLatitude = 90.0;
inline constexpr double kMaxLongitude = 180.0;

// The x87 80-bit extended value of the double, little-endian. Exact.
ExtendedBytes EncodeExtended(double value);
// The double nearest to an x87 80-bit extended value (halves to even), or
// nullopt for NaN, infinity, encodings the x87 refuses (unnormals,
// pseudo-denormals) and values beyond the range of a double.
std::optional<double> DecodeExtended(const ExtendedBytes& bytes);

// The two spare fields of a record: Extra1 the latitude, Extra2 the longitude.
struct PositionBytes {
  ExtendedBytes Latitude{};
  ExtendedBytes Longitude{};
};

// The bytes of the position, all zero for none.
PositionBytes EncodePosition(const std::optional<GeoPosition>& position);
// The position the bytes hold, or nullopt when they are all zero or hold
// values that are no position.
std::optional<GeoPosition> DecodePosition(const PositionBytes& bytes);

// The position as a record keeps it: nullopt for values that are not finite
// numbers within +-90 / +-180 degrees, and for the point 0, 0, which the
// spare fields cannot tell from none.
std::optional<GeoPosition> RecordablePosition(const std::optional<GeoPosition>& position);

// Sets the record's position to what it keeps of this one. False, and no
// position, when a value is not a finite number within +-90 / +-180 degrees.
bool SetRecordPosition(TGpsDataType& record, double latitude, double longitude);

}  // namespace orvitel
