#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "TempDir.h"
#include "core/Errors.h"
#include "track/BinaryFile.h"
#include "track/GpsDataType.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

using testing::TempDir;

std::string Le64(double value) {
  std::string out;
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i, bits >>= 8) out.push_back(static_cast<char>(bits & 0xFF));
  return out;
}

// The sample part every version has, after the version byte.
std::string SampleBytes(double local, double gps, double speed, double heading, uint8_t status,
                        double bias) {
  return Le64(local) + Le64(gps) + Le64(speed) + Le64(heading) + std::string(1, char(status)) +
         Le64(bias);
}

const std::array<uint8_t, 10> kExtraA{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88, 0xFF, 0x7F};
const std::array<uint8_t, 10> kExtraB{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

TGpsDataType FullRecord() {
  TGpsDataType r;
  r.LocalTime = 45429.573;
  r.Sample.GpsTime = 45429.4525;
  r.Sample.Speed = 12.3;
  r.Sample.Course = 271;
  r.Sample.Status = 4;
  r.TzBias = -0.125;
  r.Extra1 = kExtraA;
  r.Extra2 = kExtraB;
  r.CustomTexts = {{"second", 2}, {"", 7}, {"\xC0\xE1\xE2", 0}, {"dup", 2}};
  return r;
}

std::string Save(const TempDir& dir, const TGpsDataType& record) {
  {
    TBinaryFile file(dir.File("r.bin"), TBinaryFile::Mode::Create);
    record.SaveToFile(file);
    file.Close();
  }
  return dir.Read("r.bin");
}

// The bits of the double a record's file holds.
uint64_t Bits(long double value) { return std::bit_cast<uint64_t>(static_cast<double>(value)); }

void ExpectSameRecord(const TGpsDataType& a, const TGpsDataType& b) {
  EXPECT_EQ(std::bit_cast<uint64_t>(a.LocalTime), std::bit_cast<uint64_t>(b.LocalTime));
  EXPECT_EQ(std::bit_cast<uint64_t>(a.Sample.GpsTime), std::bit_cast<uint64_t>(b.Sample.GpsTime));
  EXPECT_EQ(Bits(a.Sample.Speed), Bits(b.Sample.Speed));
  EXPECT_EQ(Bits(a.Sample.Course), Bits(b.Sample.Course));
  EXPECT_EQ(a.Sample.Status, b.Sample.Status);
  EXPECT_EQ(std::bit_cast<uint64_t>(a.TzBias), std::bit_cast<uint64_t>(b.TzBias));
  EXPECT_EQ(a.Extra1, b.Extra1);
  EXPECT_EQ(a.Extra2, b.Extra2);
  ASSERT_EQ(a.CustomTexts.size(), b.CustomTexts.size());
  for (size_t i = 0; i < a.CustomTexts.size(); ++i) {
    EXPECT_EQ(a.CustomTexts[i].Index, b.CustomTexts[i].Index) << i;
    EXPECT_EQ(a.CustomTexts[i].Text, b.CustomTexts[i].Text) << i;
  }
}

TEST(GpsRecord, RoundTripKeepsEveryBitAndTheTextOrder) {
  TempDir dir;
  const TGpsDataType original = FullRecord();
  Save(dir, original);
  TBinaryFile file(dir.File("r.bin"), TBinaryFile::Mode::Read);
  TGpsDataType loaded;
  loaded.LoadFromFile(file);
  ExpectSameRecord(original, loaded);
  EXPECT_EQ(file.Position(), file.Size());
}

// The record of the layout tests; its sample's bytes are SampleBytes(45429.5,
// 45429.375, 2.5, 90, status, -0.125).
TGpsDataType LayoutRecord(uint8_t status) {
  TGpsDataType r;
  r.LocalTime = 45429.5;
  r.Sample.GpsTime = 45429.375;
  r.Sample.Speed = 2.5;
  r.Sample.Course = 90;
  r.Sample.Status = status;
  r.TzBias = -0.125;
  return r;
}

TEST(GpsRecord, RecordBytesAreTheDocumentedLayout) {
  TempDir dir;
  TGpsDataType r = LayoutRecord(3);
  const std::string sample = SampleBytes(45429.5, 45429.375, 2.5, 90, 3, -0.125);
  const std::string zeros(20, '\0');

  const std::string empty = Save(dir, r);
  EXPECT_EQ(empty.size(), kVersion3RecordSize);
  EXPECT_EQ(empty, std::string("\x03") + sample + zeros + std::string(1, '\0'));

  r.CustomTexts = {{"abc", 3}};
  const std::string one = Save(dir, r);
  EXPECT_EQ(one.size(), 68u);
  EXPECT_EQ(one, std::string("\x03") + sample + zeros +
                     std::string("\x01\x03\x03"
                                 "abc",
                                 6));
}

// The values of GGA and GNS go into a record only when it holds extras, as
// version 4: the version-3 layout with a block after the spare fields.
TEST(GpsRecord, ExtrasMakeAVersion4RecordOfTheDocumentedLayout) {
  TempDir dir;
  TGpsDataType r = LayoutRecord(4);
  r.Sample.Satellites = 9;
  r.Sample.Hdop = 0.88;
  r.Sample.Altitude = -12.5;
  r.Sample.FixQuality = 2;
  r.CustomTexts = {{"abc", 3}};
  const std::string head = SampleBytes(45429.5, 45429.375, 2.5, 90, 4, -0.125) + std::string(20, 0);
  const std::string texts(
      "\x01\x03\x03"
      "abc",
      6);

  // Without the flag the values are not written: the bytes of today.
  EXPECT_EQ(Save(dir, r), "\x03" + head + texts);

  r.HoldsExtras = true;
  const std::string all = Save(dir, r);
  EXPECT_EQ(all.size(), kVersion4RecordSize + 5);
  EXPECT_EQ(all, "\x04" + head + std::string("\x0F\x02\x09", 3) + Le64(0.88) + Le64(-12.5) + texts);

  // Absent values: their bit clear, their bytes zero; counts beyond a byte
  // are clamped.
  const struct {
    const char* legend;
    std::optional<int32_t> satellites, quality;
    std::optional<double> hdop, altitude;
    std::string block;
  } rows[] = {
      {"none", {}, {}, {}, {}, std::string(19, 0)},
      {"GNS: no quality",
       11,
       {},
       1.25,
       151.5,
       std::string("\x0E\x00\x0B", 3) + Le64(1.25) + Le64(151.5)},
      {"quality alone, zero", {}, 0, {}, {}, std::string("\x01", 1) + std::string(18, 0)},
      {"too many satellites",
       300,
       -1,
       {},
       0.0,
       std::string("\x0B\x00\xFF", 3) + std::string(8, 0) + Le64(0)},
  };
  for (const auto& row : rows) {
    r.Sample.Satellites = row.satellites;
    r.Sample.FixQuality = row.quality;
    r.Sample.Hdop = row.hdop;
    r.Sample.Altitude = row.altitude;
    EXPECT_EQ(Save(dir, r), "\x04" + head + row.block + texts) << row.legend;
  }
}

TEST(GpsRecord, Version4ReadsBackAndWritesItselfAgain) {
  TempDir dir;
  const std::string head = SampleBytes(45000.5, 45000.375, 6, 20, 4, -0.125) + std::string(20, 0);
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* legend;
    std::string block;
    std::optional<int32_t> satellites, quality;
    std::optional<double> hdop, altitude;
    bool sameBytes;  // written back exactly
  } rows[] = {
      {"all four", std::string("\x0F\x01\x0C", 3) + Le64(0.6) + Le64(8848.86), 12, 1, 0.6, 8848.86,
       true},
      {"bits clear: the bytes are not read",
       std::string("\x00\x05\x07", 3) + Le64(1) + Le64(2),
       {},
       {},
       {},
       {},
       false},
      {"unknown bits ignored",
       std::string("\xF2\x00\x05", 3) + Le64(0) + Le64(0),
       5,
       {},
       {},
       {},
       false},
      {"no finite number is no value",
       std::string("\x0C\x00\x00", 3) + Le64(nan) + Le64(-inf),
       {},
       {},
       {},
       {},
       false},
  };
  for (const auto& row : rows) {
    const std::string bytes = "\x04" + head + row.block + std::string("\x01\x02\x01x", 4);
    ASSERT_EQ(bytes.size(), kVersion4RecordSize + 3) << row.legend;
    dir.Write("v4.bin", bytes + bytes);
    TBinaryFile file(dir.File("v4.bin"), TBinaryFile::Mode::Read);
    TGpsDataType r;
    r.LoadFromFile(file);
    EXPECT_EQ(file.Position(), static_cast<int64_t>(bytes.size())) << row.legend;
    EXPECT_TRUE(r.HoldsExtras) << row.legend;
    EXPECT_EQ(r.Sample.Satellites, row.satellites) << row.legend;
    EXPECT_EQ(r.Sample.FixQuality, row.quality) << row.legend;
    EXPECT_EQ(r.Sample.Hdop, row.hdop) << row.legend;
    EXPECT_EQ(r.Sample.Altitude, row.altitude) << row.legend;
    EXPECT_EQ(r.Sample.Speed, 6) << row.legend;
    ASSERT_EQ(r.CustomTexts.size(), 1u) << row.legend;
    EXPECT_EQ(r.CustomTexts[0].Text, "x") << row.legend;
    const std::string again = r.Serialize();
    EXPECT_EQ(again[0], '\x04') << row.legend;
    if (row.sameBytes) {
      EXPECT_EQ(again, bytes) << row.legend;
    }

    // A record before version 4 has none, whatever the target held.
    TGpsDataType older;
    older.Sample = r.Sample;
    older.HoldsExtras = true;
    dir.Write("v3.bin", std::string("\x03") + head + std::string(1, 0));
    TBinaryFile v3(dir.File("v3.bin"), TBinaryFile::Mode::Read);
    older.LoadFromFile(v3);
    EXPECT_FALSE(older.HoldsExtras);
    EXPECT_EQ(older.Sample.Satellites, std::nullopt);
    EXPECT_EQ(older.Serialize(), std::string("\x03") + head + std::string(1, 0)) << row.legend;
  }
}

TEST(GpsRecord, OlderVersionsReadWithTheNextRecordRightAfter) {
  TempDir dir;
  const std::string v1 = std::string("\x01") + SampleBytes(45000.25, 45000.125, 5, 10, 4, 0.5);
  const std::string v2 = std::string("\x02") + SampleBytes(45000.5, 45000.375, 6, 20, 3, -0.25) +
                         std::string(reinterpret_cast<const char*>(kExtraA.data()), 10) +
                         std::string(reinterpret_cast<const char*>(kExtraB.data()), 10);
  ASSERT_EQ(v1.size(), kVersion1RecordSize);
  ASSERT_EQ(v2.size(), kVersion2RecordSize);
  const TGpsDataType third = FullRecord();
  dir.Write("old.bin", v1 + v2 + third.Serialize());

  TBinaryFile file(dir.File("old.bin"), TBinaryFile::Mode::Read);
  TGpsDataType a, b, c;
  a.LoadFromFile(file);
  EXPECT_EQ(file.Position(), 42);
  b.LoadFromFile(file);
  EXPECT_EQ(file.Position(), 42 + 62);
  c.LoadFromFile(file);
  EXPECT_EQ(file.Position(), file.Size());

  EXPECT_EQ(a.LocalTime, 45000.25);
  EXPECT_EQ(a.Sample.GpsTime, 45000.125);
  EXPECT_EQ(a.Sample.Speed, 5);
  EXPECT_EQ(a.Sample.Course, 10);
  EXPECT_EQ(a.Sample.Status, 4);
  EXPECT_EQ(a.TzBias, 0.5);
  EXPECT_EQ(a.Extra1, (std::array<uint8_t, 10>{}));
  EXPECT_EQ(a.Extra2, (std::array<uint8_t, 10>{}));
  EXPECT_TRUE(a.CustomTexts.empty());

  EXPECT_EQ(b.LocalTime, 45000.5);
  EXPECT_EQ(b.Extra1, kExtraA);
  EXPECT_EQ(b.Extra2, kExtraB);
  EXPECT_TRUE(b.CustomTexts.empty());
  ExpectSameRecord(third, c);
}

TEST(GpsRecord, OlderVersionsLeaveExtrasAndTextsOfTheTargetAlone) {
  TempDir dir;
  dir.Write("v1.bin", std::string("\x01") + SampleBytes(1, 2, 3, 4, 5, 6));
  TGpsDataType r = FullRecord();
  TBinaryFile file(dir.File("v1.bin"), TBinaryFile::Mode::Read);
  r.LoadFromFile(file);
  EXPECT_EQ(r.LocalTime, 1);
  EXPECT_EQ(r.Extra1, kExtraA);
  EXPECT_EQ(r.CustomTexts.size(), 4u);
}

// The spare fields hold the sample's position. Read from a file they give
// the position, and the record writes them back as they were until its
// position changes: bytes this program does not write survive a copy.
TEST(GpsRecord, SpareFieldsGiveThePositionAndAreCarriedUntilItChanges) {
  // 55.75 with low significand bits no double keeps.
  ExtendedBytes precise = EncodeExtended(55.75);
  precise[0] = 0x01;
  const ExtendedBytes minusZero = EncodeExtended(-0.0);
  const struct {
    const char* legend;
    ExtendedBytes extra1, extra2;
    std::optional<GeoPosition> position;
  } rows[] = {
      {"no position: zeros", {}, {}, std::nullopt},
      {"no position: bytes that are no number", kExtraA, kExtraB, std::nullopt},
      {"a position", EncodeExtended(55.75), EncodeExtended(37.61), GeoPosition{55.75, 37.61}},
      {"more precision than a double", precise, EncodeExtended(37.61), GeoPosition{55.75, 37.61}},
      {"minus zero on both", minusZero, minusZero, GeoPosition{0, 0}},
  };
  TempDir dir;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.legend);
    TGpsDataType stored;
    const std::string plain = stored.Serialize();
    const std::string bytes =
        plain.substr(0, 42) + std::string(reinterpret_cast<const char*>(row.extra1.data()), 10) +
        std::string(reinterpret_cast<const char*>(row.extra2.data()), 10) + plain.substr(62);
    dir.Write("r.bin", bytes);
    TBinaryFile file(dir.File("r.bin"), TBinaryFile::Mode::Read);
    TGpsDataType loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.Sample.Position, row.position);
    EXPECT_EQ(loaded.Serialize(), bytes) << "written back unchanged";

    TGpsDataType moved = loaded;
    SetRecordPosition(moved, -33.5, 151.25);
    EXPECT_EQ(moved.Serialize().substr(42, 20),
              std::string(reinterpret_cast<const char*>(EncodeExtended(-33.5).data()), 10) +
                  std::string(reinterpret_cast<const char*>(EncodeExtended(151.25).data()), 10));
    TGpsDataType cleared = loaded;
    cleared.Sample.Position.reset();
    const std::string spare = cleared.Serialize().substr(42, 20);
    if (row.position)
      EXPECT_EQ(spare, std::string(20, '\0'));
    else
      EXPECT_EQ(spare, bytes.substr(42, 20));
  }
}

TEST(GpsRecord, LoadAddsEntriesAfterThoseTheRecordHolds) {
  TempDir dir;
  TGpsDataType stored;
  stored.CustomTexts = {{"x", 1}, {"y", 1}};
  dir.Write("r.bin", stored.Serialize());
  TGpsDataType r;
  r.CustomTexts = {{"kept", 1}};
  TBinaryFile file(dir.File("r.bin"), TBinaryFile::Mode::Read);
  r.LoadFromFile(file);
  ASSERT_EQ(r.CustomTexts.size(), 3u);
  EXPECT_EQ(r.CustomTexts[0].Text, "kept");
  EXPECT_EQ(r.CustomTexts[1].Text, "x");
  EXPECT_EQ(r.CustomTexts[2].Text, "y");
  EXPECT_EQ(*r.FindCustomText(1), "kept");
}

TEST(GpsRecord, BadVersionByteStopsRightAfterIt) {
  TempDir dir;
  for (int version : {0, 5, 6, 0x80, 0xFF}) {
    dir.Write("bad.bin", std::string(1, char(version)) + std::string(62, '\x03'));
    TBinaryFile file(dir.File("bad.bin"), TBinaryFile::Mode::Read);
    TGpsDataType r;
    try {
      r.LoadFromFile(file);
      ADD_FAILURE() << "version " << version << " was accepted";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Incorrect version") << version;
    }
    EXPECT_EQ(file.Position(), 1) << version;
  }
}

TEST(GpsRecord, FileEndingInsideARecordIsAnEndOfFileError) {
  TempDir dir;
  TGpsDataType withExtras = FullRecord();
  withExtras.HoldsExtras = true;
  withExtras.Sample.Satellites = 7;
  // Cut in the sample, in the spare fields, at the count, inside an entry's
  // head and inside an entry's text; for version 4 also inside its block.
  const std::pair<std::string, std::vector<size_t>> records[] = {
      {FullRecord().Serialize(), {1, 20, 50, 62, 64, 68}},
      {withExtras.Serialize(), {62, 63, 70, 80, 81, 83}},
  };
  for (const auto& [whole, cuts] : records) {
    for (size_t length : cuts) {
      dir.Write("cut.bin", whole.substr(0, length));
      TBinaryFile file(dir.File("cut.bin"), TBinaryFile::Mode::Read);
      TGpsDataType r;
      try {
        r.LoadFromFile(file);
        ADD_FAILURE() << "a record cut at " << length << " was read";
      } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "Read beyond end of file") << length;
      }
    }
  }
}

TEST(GpsRecord, OverlongCustomTextsAreBroughtWithinTheFormat) {
  TGpsDataType r;
  r.CustomTexts.push_back({std::string(300, 'a') + "tail", 1});
  r.CustomTexts.push_back({"out of range", 256});
  r.CustomTexts.push_back({"negative", -1});
  for (int i = 0; i < 300; ++i) r.CustomTexts.push_back({"n", i % 10});

  TempDir dir;
  dir.Write("r.bin", r.Serialize() + TGpsDataType().Serialize());
  TBinaryFile file(dir.File("r.bin"), TBinaryFile::Mode::Read);
  TGpsDataType loaded, next;
  loaded.LoadFromFile(file);
  next.LoadFromFile(file);  // the record after it is still in step
  EXPECT_EQ(file.Position(), file.Size());

  ASSERT_EQ(loaded.CustomTexts.size(), kMaxCustomTexts);
  EXPECT_EQ(loaded.CustomTexts[0].Text, std::string(255, 'a'));
  EXPECT_EQ(loaded.CustomTexts[0].Index, 1);
  EXPECT_EQ(loaded.CustomTexts[1].Text, "n");
  EXPECT_EQ(loaded.CustomTexts[1].Index, 0);
  EXPECT_EQ(loaded.FindCustomText(256), nullptr);
  // The live record itself is not changed by writing it.
  EXPECT_EQ(r.CustomTexts.size(), 303u);
}

}  // namespace
}  // namespace orvitel
