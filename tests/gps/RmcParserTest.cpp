#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>

#include "ReaderFixture.h"

namespace orvitel {

std::ostream& operator<<(std::ostream& out, const RmcFix& fix) {
  out << "{speed " << static_cast<double>(fix.Sample.Speed) << ", course "
      << static_cast<double>(fix.Sample.Course) << ", time " << fix.Sample.GpsTime;
  if (fix.Sample.Position)
    out << ", at " << fix.Sample.Position->Latitude << " " << fix.Sample.Position->Longitude;
  return out << ", valid " << fix.Valid << ", tick " << fix.LastFixTick << "}";
}

namespace testing {
namespace {

constexpr uint32_t kParseTick = 5000;

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, time));
  return date + time;
}

RmcFix MakeFix(long double knots, long double course, TDateTime time, bool valid, uint32_t tick) {
  RmcFix fix;
  fix.Sample.GpsTime = time;
  fix.Sample.Speed = knots * 1.852L;
  fix.Sample.Course = course;
  fix.Valid = valid;
  fix.LastFixTick = tick;
  return fix;
}

// The position has a test of its own below.
RmcFix WithoutPosition(RmcFix fix) {
  fix.Sample.Position.reset();
  return fix;
}

const RmcFix kZeroFix{};

struct ParseCase {
  const char* Legend;
  std::string Sentence;
  RmcFix Fix;
  int32_t Status;
};

// Each sentence is parsed into a reader with a zero fix, status 2, tick 5000.
TEST(RmcParser, AcceptedAndRejectedSentences) {
  const ParseCase cases[] = {
      {"68-character example", kGoodRmc,
       MakeFix(10, 270, At(2025, 3, 15, 9, 30, 15), true, kParseTick), gsFixOk},
      {"lower-case checksum letter",
       "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6c", kZeroFix, gsNoData},
      {"one character changed, checksum kept",
       "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,271.0,150325,,,A*6C", kZeroFix, gsNoData},
      {"checksum of three characters",
       "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*06C", kZeroFix, gsNoData},
      {"no checksum", "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A", kZeroFix,
       gsNoData},
      {"shorter than 11 characters", "$GPRMC,*47", kZeroFix, gsNoData},
      {"status V with date and time: stored, not valid",
       "$GPRMC,093015.50,V,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,N*74",
       MakeFix(10, 270, At(2025, 3, 15, 9, 30, 15), false, kParseTick), gsNoFix},
      {"status V and empty date: nothing changes", "$GPRMC,093015.50,V,,,,,,,,,,N*76", kZeroFix,
       gsNoData},
      {"lower-case status letter is not valid", "$GPRMC,120000,a,,,,,1.5,2.5,010125,,,A*6C",
       MakeFix(1.5, 2.5, At(2025, 1, 1, 12), false, kParseTick), gsNoFix},
      {"fraction .999 is truncated",
       "$GPRMC,123519.999,A,5540.1234,N,03736.5678,E,0.5,90.25,010124,,,A*6A",
       MakeFix(0.5, 90.25, At(2024, 1, 1, 12, 35, 19), true, kParseTick), gsFixOk},
      {"empty speed and course read as 0",
       "$GPRMC,120000,A,5540.1234,N,03736.5678,E,,,290224,,,A*71",
       MakeFix(0, 0, At(2024, 2, 29, 12), true, kParseTick), gsFixOk},
      {"unreadable speed is 0, exponent course accepted", "$GPRMC,120000,A,,,,,abc,1e1,010125,,*27",
       MakeFix(0, 10, At(2025, 1, 1, 12), true, kParseTick), gsFixOk},
      {"hour 25: date at midnight and valid, nothing else",
       "$GPRMC,253519,A,5540.1234,N,03736.5678,E,0.5,90.25,020124,,,A*7A",
       MakeFix(0, 0, At(2024, 1, 2), true, 0), gsNoData},
      {"leap second 60 fails like any bad time",
       "$GPRMC,235960,A,5540.1234,N,03736.5678,E,0.5,90.25,311216,,,A*7B",
       MakeFix(0, 0, At(2016, 12, 31), true, 0), gsNoData},
      {"year group -1 is 1999, as some receivers send it",
       "$GPRMC,120000,A,,,,,1.5,2.5,0101-1,,*3A",
       MakeFix(1.5, 2.5, At(1999, 1, 1, 12), true, kParseTick), gsFixOk},
      {"speed and course too large to round read as 0, as if empty",
       "$GPRMC,120000,A,,,,,6E17,1e30,010125,,*00",
       MakeFix(0, 0, At(2025, 1, 1, 12), true, kParseTick), gsFixOk},
      {"29 February of a non-leap year: only the validity is written",
       "$GPRMC,120000,A,5540.1234,N,03736.5678,E,1.5,2.5,290225,,,A*73", MakeFix(0, 0, 0, true, 0),
       gsNoData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Legend);
    SuspendedReader r;
    r.Platform.Tick = kParseTick;
    r.Reader.FStatus = gsNoData;
    r.Reader.ParseRMC(c.Sentence);
    EXPECT_EQ(WithoutPosition(r.Reader.Fix()), c.Fix);
    EXPECT_EQ(r.Reader.FStatus.load(), c.Status);
  }
}

// The position fields are read into their own place; whatever they hold, the
// rest of the parse is as without them (the table above).
TEST(RmcParser, PositionIsReadWhenAllFourFieldsAreWellFormed) {
  struct Case {
    const char* Legend;
    std::string Fields;  // fields 3 to 6
    std::optional<GeoPosition> Expected;
  };
  const Case cases[] = {
      {"north east", "5540.1234,N,03736.5678,E", GeoPosition{55.66872333, 37.60946333}},
      {"south west", "3351.0000,S,15112.6000,W", GeoPosition{-33.85, -151.21}},
      {"no fraction", "0000,N,00000,E", GeoPosition{0, 0}},
      {"empty", ",,,", std::nullopt},
      {"no hemisphere", "5540.1234,,03736.5678,E", std::nullopt},
      {"lower-case hemisphere", "5540.1234,n,03736.5678,e", std::nullopt},
      {"60 minutes", "5560.0000,N,03736.5678,E", std::nullopt},
      {"latitude beyond 90", "9100.0000,N,03736.5678,E", std::nullopt},
      {"longitude beyond 180", "5540.1234,N,18100.0000,E", std::nullopt},
      {"sign", "-5540.1234,N,03736.5678,E", std::nullopt},
      {"exponent", "5540e1,N,03736.5678,E", std::nullopt},
      {"two points", "5540.12.34,N,03736.5678,E", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Legend);
    const std::string body = "GPRMC,093015.50,A," + c.Fields + ",10.0,270.0,150325,,,A";
    unsigned sum = 0;
    for (const char ch : body) sum ^= static_cast<unsigned char>(ch);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X", sum);
    SuspendedReader r;
    r.Reader.ParseRMC("$" + body + tail);
    EXPECT_EQ(r.Reader.FStatus.load(), gsFixOk);
    const std::optional<GeoPosition> position = r.Reader.Fix().Sample.Position;
    ASSERT_EQ(position.has_value(), c.Expected.has_value());
    if (!position) continue;
    EXPECT_NEAR(position->Latitude, c.Expected->Latitude, 1e-8);
    EXPECT_NEAR(position->Longitude, c.Expected->Longitude, 1e-8);
  }
}

// A parse that fails part-way keeps the older values next to the new ones.
TEST(RmcParser, FailedTimeLeavesEarlierFixBesideTheNewDate) {
  SuspendedReader r;
  r.Platform.Tick = 1000;
  r.Reader.ParseRMC("$GPRMC,093015.50,V,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,N*74");
  r.Platform.Tick = 1500;
  r.Reader.ParseRMC("$GPRMC,253519,A,5540.1234,N,03736.5678,E,0.5,90.25,020124,,,A*7A");
  EXPECT_EQ(WithoutPosition(r.Reader.Fix()), MakeFix(10, 270, At(2024, 1, 2), true, 1000));
  EXPECT_TRUE(r.Reader.Fix().Sample.Position.has_value()) << "the first sentence's, kept";
  EXPECT_EQ(r.Reader.FStatus.load(), gsNoFix);
}

TEST(RmcParser, GetDataCopiesTheFixAndJudgesFreshness) {
  struct Case {
    const char* Legend;
    uint32_t ParseTick;
    uint32_t CallTick;
    bool Fresh;
  };
  const Case cases[] = {
      {"at once", 5000, 5000, true},
      {"1999 ms later", 5000, 6999, true},
      {"2000 ms later", 5000, 7000, false},
      {"across the tick-count wrap, 796 ms", 0xFFFFFFFFu - 295, 500, true},
      {"across the wrap, 2000 ms", 0xFFFFFFFFu - 999, 1000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Legend);
    SuspendedReader r;
    r.Platform.Tick = c.ParseTick;
    r.Reader.ParseRMC(kGoodRmc);
    r.Platform.Tick = c.CallTick;
    GpsSample sample;
    EXPECT_EQ(r.Reader.GetData(sample), c.Fresh);
    EXPECT_EQ(sample.Speed, 10 * 1.852L);
    EXPECT_EQ(sample.Course, 270);
    EXPECT_EQ(sample.GpsTime, At(2025, 3, 15, 9, 30, 15));
    EXPECT_EQ(sample.Status, gsFixOk);
    EXPECT_EQ(sample.Position, r.Reader.Fix().Sample.Position);
    EXPECT_TRUE(sample.Position.has_value());
  }
}

// The age is taken modulo the 32-bit tick count: a fix 49.7 days old would
// look fresh again. Once seen stale it stays stale until the next parse.
TEST(RmcParser, AFixSeenStaleStaysStaleAcrossTheTickCountWrap) {
  SuspendedReader r;
  r.Platform.Tick = 5000;
  r.Reader.ParseRMC(kGoodRmc);
  GpsSample sample;
  r.Platform.Tick = 8000;
  EXPECT_FALSE(r.Reader.GetData(sample));
  r.Platform.Tick = 5000 + 500;  // 2^32 ms later, the tick count is here again
  EXPECT_FALSE(r.Reader.GetData(sample));
  r.Reader.ParseRMC(kGoodRmc);
  EXPECT_TRUE(r.Reader.GetData(sample));
}

TEST(RmcParser, GetDataIsNeverFreshForANoFixSentenceOrBeforeAnyParse) {
  SuspendedReader r;
  GpsSample sample;
  sample.Speed = -1;
  sample.GpsTime = -1;
  EXPECT_FALSE(r.Reader.GetData(sample));
  EXPECT_EQ(sample.Speed, 0);
  EXPECT_EQ(sample.GpsTime, 0);
  EXPECT_EQ(sample.Status, gsStarting);
  r.Reader.ParseRMC("$GPRMC,093015.50,V,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,N*74");
  EXPECT_FALSE(r.Reader.GetData(sample));
  EXPECT_EQ(sample.Course, 270);
  EXPECT_EQ(sample.Status, gsNoFix);
}

}  // namespace
}  // namespace testing
}  // namespace orvitel
