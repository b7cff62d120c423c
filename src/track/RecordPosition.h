#pragma once
// Where a record was taken: latitude and longitude in degrees (WGS84, north
// and east positive), kept in the record's two spare 10-byte fields.

#include <array>
#include <cstdint>
#include <optional>

#include "track/GpsDataType.h"

namespace orvitel {

using ExtendedBytes = std::array<uint8_t, 10>;

struct TPosition {
  double Latitude = 0;
  double Longitude = 0;
};

inline constexpr double kMaxLatitude = 90.0;
inline constexpr double kMaxLongitude = 180.0;

// The x87 80-bit extended value of the double, little-endian. Exact.
ExtendedBytes EncodeExtended(double value);
// The double nearest to an x87 80-bit extended value (halves to even), or
// nullopt for NaN, infinity, encodings the x87 refuses (unnormals,
// pseudo-denormals) and values beyond the range of a double.
std::optional<double> DecodeExtended(const ExtendedBytes& bytes);

// Stores the position, Extra1 the latitude and Extra2 the longitude. False,
// and no position stored, when a value is not a finite number within
// +-90 / +-180 degrees.
bool SetRecordPosition(TGpsDataType& record, double latitude, double longitude);
void ClearRecordPosition(TGpsDataType& record);
// The stored position, or nullopt when the record has none or holds values
// that are no position.
std::optional<TPosition> GetRecordPosition(const TGpsDataType& record);

}  // namespace orvitel
