#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "track/RecordPosition.h"

namespace orvitel {
namespace {

uint64_t Bits(double value) { return std::bit_cast<uint64_t>(value); }

ExtendedBytes Bytes(uint64_t significand, unsigned head) {
  ExtendedBytes out{};
  for (int i = 0; i < 8; ++i, significand >>= 8) out[i] = static_cast<uint8_t>(significand);
  out[8] = static_cast<uint8_t>(head);
  out[9] = static_cast<uint8_t>(head >> 8);
  return out;
}

constexpr uint64_t kOne = uint64_t{1} << 63;

TEST(ExtendedEncoding, KnownBytes) {
  struct Row {
    double value;
    ExtendedBytes bytes;
  };
  const Row rows[] = {
      {1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {-1.0, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xBF}},
      {0.5, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
      {90.0, {0, 0, 0, 0, 0, 0, 0, 0xB4, 0x05, 0x40}},
      {-180.0, {0, 0, 0, 0, 0, 0, 0, 0xB4, 0x06, 0xC0}},
      {0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      // 0.1 = 0x3FB999999999999A: the double's 52 fraction bits move up by 11.
      {0.1, {0, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}},
      // The smallest subnormal double, 2^-1074, is a normal extended value.
      {std::numeric_limits<double>::denorm_min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xCD, 0x3B}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(EncodeExtended(row.value), row.bytes) << row.value;
    const auto back = DecodeExtended(row.bytes);
    ASSERT_TRUE(back.has_value()) << row.value;
    EXPECT_EQ(Bits(*back), Bits(row.value)) << row.value;
  }
}

TEST(ExtendedEncoding, RefusesWhatIsNoFiniteNumber) {
  struct Row {
    const char* legend;
    ExtendedBytes bytes;
  };
  const Row rows[] = {
      {"infinity", Bytes(kOne, 0x7FFF)},
      {"minus infinity", Bytes(kOne, 0xFFFF)},
      {"quiet NaN", Bytes(kOne | (kOne >> 1), 0x7FFF)},
      {"signalling NaN", Bytes(kOne | 1, 0x7FFF)},
      {"pseudo-infinity", Bytes(0, 0x7FFF)},
      {"unnormal: no integer bit", Bytes(kOne >> 1, 0x3FFF)},
      {"unnormal zero", Bytes(0, 0x3FFF)},
      {"pseudo-denormal", Bytes(kOne, 0x0000)},
      {"beyond the double range", Bytes(kOne, 0x3FFF + 1024)},
      {"rounds up beyond the double range", Bytes(~uint64_t{0}, 0x3FFF + 1023)},
      {"ten 0xFF bytes", Bytes(~uint64_t{0}, 0xFFFF)},
  };
  for (const Row& row : rows) EXPECT_FALSE(DecodeExtended(row.bytes).has_value()) << row.legend;
}

TEST(ExtendedEncoding, RoundsExtraPrecisionHalfToEven) {
  struct Row {
    const char* legend;
    uint64_t significand;
    double expected;
  };
  constexpr double kUlp = 0x1p-52;
  const Row rows[] = {
      {"below half an ulp", kOne | 0x3FF, 1.0},
      {"half an ulp, even below", kOne | 0x400, 1.0},
      {"above half an ulp", kOne | 0x401, 1.0 + kUlp},
      {"half an ulp, odd below", kOne | 0x800 | 0x400, 1.0 + 2 * kUlp},
      {"all ones carry into the exponent", ~uint64_t{0}, 2.0},
  };
  for (const Row& row : rows) {
    const auto value = DecodeExtended(Bytes(row.significand, 0x3FFF));
    ASSERT_TRUE(value.has_value()) << row.legend;
    EXPECT_EQ(Bits(*value), Bits(row.expected)) << row.legend;
  }
  // Below the smallest double: a denormal extended value is zero, sign kept.
  EXPECT_EQ(Bits(*DecodeExtended(Bytes(1, 0x8000))), Bits(-0.0));
  // Half of the smallest subnormal rounds to even (zero); just above it, up.
  EXPECT_EQ(*DecodeExtended(Bytes(kOne, 0x3BCC)), 0.0);
  EXPECT_EQ(*DecodeExtended(Bytes(kOne | 1, 0x3BCC)), std::numeric_limits<double>::denorm_min());
}

// Where long double is the x87 type (x86-64 GCC and MinGW), the hand-made
// conversion must agree with the hardware's, bit for bit, both ways.
TEST(ExtendedEncoding, AgreesWithTheX87InMemory) {
  if constexpr (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "long double is not the x87 extended type here";
  } else {
    const double values[] = {55.755826,
                             -33.868820,
                             37.6173,
                             -179.999999999,
                             89.99999999,
                             1e-9,
                             -1e-300,
                             std::numeric_limits<double>::denorm_min() * 12345,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min()};
    for (double value : values) {
      const long double wide = value;
      ExtendedBytes expected{};
      std::memcpy(expected.data(), &wide, expected.size());
      EXPECT_EQ(EncodeExtended(value), expected) << value;
    }

    // Significands with bits a double cannot keep, over normal and subnormal
    // results; a fixed sequence so that every run checks the same values.
    uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
      state ^= state << 13;
      state ^= state >> 7;
      state ^= state << 17;
      return state;
    };
    for (int i = 0; i < 20000; ++i) {
      const uint64_t significand = next() | kOne;
      const unsigned exponent = 0x3FFF - 1100 + static_cast<unsigned>(next() % 2150);
      const unsigned head = exponent | ((i & 1) != 0 ? 0x8000u : 0u);
      const ExtendedBytes bytes = Bytes(significand, head);
      long double wide = 0;
      std::memcpy(&wide, bytes.data(), bytes.size());
      const double hardware = static_cast<double>(wide);
      const auto decoded = DecodeExtended(bytes);
      if (!std::isfinite(hardware)) {
        EXPECT_FALSE(decoded.has_value()) << std::hex << significand << " " << head;
        continue;
      }
      ASSERT_TRUE(decoded.has_value()) << std::hex << significand << " " << head;
      ASSERT_EQ(Bits(*decoded), Bits(hardware)) << std::hex << significand << " " << head;
    }
  }
}

TEST(RecordPosition, RoundTripsExactly) {
  const GeoPosition rows[] = {
      {55.755826, 37.617300},
      {-33.868820, 151.209296},
      {-22.951916, -43.210487},
      {64.146582, -21.942635},
      {90, 180},
      {-90, -180},
      {0, 37.6173},
      {51.477928, 0},
      {1e-9, -1e-9},
      {45.000000001, 90.0000001},
  };
  for (const GeoPosition& p : rows) {
    TGpsDataType record;
    ASSERT_TRUE(SetRecordPosition(record, p.Latitude, p.Longitude)) << p.Latitude;
    const auto back = DecodePosition(EncodePosition(record.Sample.Position));
    ASSERT_TRUE(back.has_value()) << p.Latitude << " " << p.Longitude;
    EXPECT_EQ(Bits(back->Latitude), Bits(p.Latitude));
    EXPECT_EQ(Bits(back->Longitude), Bits(p.Longitude));
  }
}

TEST(RecordPosition, LatitudeAndLongitudeSitInTheSpareFieldsOfTheFile) {
  TGpsDataType record;
  SetRecordPosition(record, 1.0, -180.0);
  const std::string bytes = record.Serialize();
  EXPECT_EQ(bytes.substr(42, 10), std::string("\0\0\0\0\0\0\0\x80\xFF\x3F", 10));
  EXPECT_EQ(bytes.substr(52, 10), std::string("\0\0\0\0\0\0\0\xB4\x06\xC0", 10));
}

TEST(RecordPosition, ZeroBytesMeanNoPosition) {
  const std::string noSpare(20, '\0');
  TGpsDataType fresh;
  EXPECT_FALSE(fresh.Sample.Position.has_value());
  EXPECT_FALSE(DecodePosition({}).has_value());

  // Zero is stored as +0, so the point 0, 0 reads as none, whatever its signs.
  for (double zero : {0.0, -0.0}) {
    TGpsDataType record;
    ASSERT_TRUE(SetRecordPosition(record, zero, zero));
    EXPECT_EQ(record.Serialize().substr(42, 20), noSpare);
    EXPECT_FALSE(record.Sample.Position.has_value());
  }

  TGpsDataType record;
  SetRecordPosition(record, 55.75, 37.61);
  record.Sample.Position.reset();
  EXPECT_EQ(record.Serialize().substr(42, 20), noSpare);
}

TEST(RecordPosition, SetRefusesWhatIsNoPositionAndClears) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const GeoPosition rows[] = {{kNaN, 10},  {10, kNaN},        {kInf, 10},       {10, -kInf},
                              {90.5, 10},  {-90.0000001, 10}, {10, 180.000001}, {10, -181},
                              {1e300, 10}, {10, -1e300}};
  for (const GeoPosition& p : rows) {
    TGpsDataType record;
    SetRecordPosition(record, 55.75, 37.61);
    EXPECT_FALSE(SetRecordPosition(record, p.Latitude, p.Longitude)) << p.Latitude;
    EXPECT_FALSE(record.Sample.Position.has_value()) << p.Latitude << " " << p.Longitude;
  }
}

TEST(RecordPosition, StoredBytesThatAreNoPositionReadAsNone) {
  struct Row {
    const char* legend;
    ExtendedBytes latitude;
    ExtendedBytes longitude;
  };
  const Row rows[] = {
      {"latitude beyond 90", EncodeExtended(90.25), EncodeExtended(10)},
      {"longitude beyond 180", EncodeExtended(10), EncodeExtended(-180.5)},
      {"NaN latitude", EncodeExtended(std::numeric_limits<double>::quiet_NaN()),
       EncodeExtended(10)},
      {"infinite longitude", EncodeExtended(10),
       EncodeExtended(std::numeric_limits<double>::infinity())},
      {"unnormal latitude", Bytes(kOne >> 1, 0x4003), EncodeExtended(10)},
      {"garbage longitude, zero latitude", ExtendedBytes{}, Bytes(0x0102030405060788, 0x7FFF)},
  };
  for (const Row& row : rows)
    EXPECT_FALSE(DecodePosition({row.latitude, row.longitude}).has_value()) << row.legend;
}

}  // namespace
}  // namespace orvitel
