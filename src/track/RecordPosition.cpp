#include "track/RecordPosition.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace orvitel {
namespace {

// The x87 extended layout: a 64-bit significand with an explicit integer bit,
// then 15 bits of exponent (bias 16383) and the sign. The conversion is done
// on the bits so that it is the same wherever long double is something else.
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr int kExtendedBias = 16383;
constexpr int kExtendedMaxExponent = 0x7FFF;
constexpr int kDoubleBias = 1023;
constexpr int kDoubleMaxExponent = 0x7FF;
constexpr int kDoubleFractionBits = 52;
constexpr uint64_t kDoubleFractionMask = (uint64_t{1} << kDoubleFractionBits) - 1;
// Significand bits a double drops from an extended one.
constexpr int kDroppedBits = 63 - kDoubleFractionBits;
// The power of two of the smallest subnormal double, 2^-1074.
constexpr int kSubnormalScale = 1 - kDoubleBias - kDoubleFractionBits;
// The extended exponent field of that value, its significand's top bit at bit 63.
constexpr int kSubnormalBase = kExtendedBias + 63 + kSubnormalScale;

ExtendedBytes Pack(bool negative, int exponent, uint64_t significand) {
  ExtendedBytes out{};
  for (int i = 0; i < 8; ++i, significand >>= 8) out[i] = static_cast<uint8_t>(significand & 0xFF);
  const unsigned head = (negative ? 0x8000u : 0u) | static_cast<unsigned>(exponent);
  out[8] = static_cast<uint8_t>(head & 0xFF);
  out[9] = static_cast<uint8_t>(head >> 8);
  return out;
}

bool AllZero(const ExtendedBytes& bytes) {
  for (uint8_t b : bytes)
    if (b != 0) return false;
  return true;
}

bool IsPosition(const GeoPosition& where) {
  return std::isfinite(where.Latitude) && std::isfinite(where.Longitude) &&
         std::fabs(where.Latitude) <= kMaxLatitude && std::fabs(where.Longitude) <= kMaxLongitude;
}

}  // namespace

ExtendedBytes EncodeExtended(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const int exponent = static_cast<int>((bits >> kDoubleFractionBits) & kDoubleMaxExponent);
  const uint64_t fraction = bits & kDoubleFractionMask;
  if (exponent == kDoubleMaxExponent) {
    // Infinity keeps only the integer bit; a NaN keeps its payload and is quiet.
    const uint64_t nan = fraction != 0 ? (uint64_t{1} << 62) : 0;
    return Pack(negative, kExtendedMaxExponent, kIntegerBit | nan | (fraction << kDroppedBits));
  }
  if (exponent == 0) {
    if (fraction == 0) return Pack(negative, 0, 0);
    // A subnormal double is a normal extended value: shift its top bit to bit 63.
    const int shift = std::countl_zero(fraction);
    return Pack(negative, kSubnormalBase - shift, fraction << shift);
  }
  return Pack(negative, exponent - kDoubleBias + kExtendedBias,
              kIntegerBit | (fraction << kDroppedBits));
}

std::optional<double> DecodeExtended(const ExtendedBytes& bytes) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
  const unsigned head = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
  const bool negative = (head & 0x8000u) != 0;
  const int exponent = static_cast<int>(head & 0x7FFFu);
  const bool integerBit = (significand & kIntegerBit) != 0;

  if (exponent == kExtendedMaxExponent) return std::nullopt;  // infinities and NaNs
  if (exponent == 0) {
    if (integerBit) return std::nullopt;  // pseudo-denormal
    // Zero, or a denormal far below the smallest double.
    return negative ? -0.0 : 0.0;
  }
  if (!integerBit) return std::nullopt;  // unnormal

  // Round the 64-bit significand to what a double keeps of it, halves to
  // even: 53 bits, fewer where the result is subnormal. The product of the
  // rounded significand and its power of two is then exact.
  const int scale = exponent - kExtendedBias - 63;  // the value is significand * 2^scale
  const int dropped = std::max(kDroppedBits, kSubnormalScale - scale);
  if (dropped > 64) return negative ? -0.0 : 0.0;
  const uint64_t kept = dropped == 64 ? 0 : significand >> dropped;
  const uint64_t rest = dropped == 64 ? significand : significand & ((uint64_t{1} << dropped) - 1);
  const uint64_t half = uint64_t{1} << (dropped - 1);
  const uint64_t rounded = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
  const double magnitude = std::ldexp(static_cast<double>(rounded), scale + dropped);
  if (!std::isfinite(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

// A new record holds ten zero bytes in each field, which read as +0: a record
// whose two fields are both all zero has no position. Zero is always stored
// as +0, so the point 0, 0 reads as no position; no drive goes there, and a
// single zero coordinate (on the equator or the prime meridian) still counts.
PositionBytes EncodePosition(const std::optional<GeoPosition>& position) {
  if (!position) return {};
  return {EncodeExtended(position->Latitude == 0 ? 0.0 : position->Latitude),
          EncodeExtended(position->Longitude == 0 ? 0.0 : position->Longitude)};
}

std::optional<GeoPosition> DecodePosition(const PositionBytes& bytes) {
  if (AllZero(bytes.Latitude) && AllZero(bytes.Longitude)) return std::nullopt;
  const std::optional<double> latitude = DecodeExtended(bytes.Latitude);
  const std::optional<double> longitude = DecodeExtended(bytes.Longitude);
  if (!latitude || !longitude) return std::nullopt;
  const GeoPosition where{*latitude, *longitude};
  if (!IsPosition(where)) return std::nullopt;
  return where;
}

std::optional<GeoPosition> RecordablePosition(const std::optional<GeoPosition>& position) {
  if (!position || !IsPosition(*position)) return std::nullopt;
  if (position->Latitude == 0 && position->Longitude == 0) return std::nullopt;
  return position;
}

bool SetRecordPosition(TGpsDataType& record, double latitude, double longitude) {
  const GeoPosition where{latitude, longitude};
  record.Sample.Position = RecordablePosition(where);
  return IsPosition(where);
}

}  // namespace orvitel
