// The satellites, HDOP, altitude and quality that GGA and GNS give beside
// the RMC fix: handed out while as fresh as a fix, gone after a reopen, and
// the fix and status left exactly as they would be without them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

// "$" + body + "*" + its checksum + CR LF.
std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

const std::string kRmc = kGoodRmc + "\r\n";
const std::string kGga =
    Sentence("GPGGA,093015.50,5540.1234,N,03736.5678,E,2,09,0.88,-12.6,M,19.2,M,,");
const std::string kGns =
    Sentence("GPGNS,093016.00,5540.1234,N,03736.5678,E,AAN,11,1.25,151.5,,,,V");

struct Extras {
  std::optional<int32_t> Satellites;
  std::optional<double> Hdop;
  std::optional<double> Altitude;
  std::optional<int32_t> FixQuality;
  bool operator==(const Extras&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Extras& e) {
  auto show = [&out](const auto& value) {
    if (value)
      out << *value << " ";
    else
      out << "- ";
  };
  show(e.Satellites);
  show(e.Hdop);
  show(e.Altitude);
  show(e.FixQuality);
  return out;
}

Extras Of(const GpsSample& s) { return {s.Satellites, s.Hdop, s.Altitude, s.FixQuality}; }

class ReaderExtras : public ::testing::Test {
 protected:
  // The stream so far stays in the buffer, as the read loop keeps it.
  void Feed(const std::string& bytes) {
    Buffer += bytes;
    Reader.ProcessBuffer(Buffer);
  }
  Extras Now() {
    GpsSample sample;
    Reader.GetData(sample);
    return Of(sample);
  }
  FakeReaderPlatform Platform;
  TComPortThread Reader{true, kPort, 4800, Platform};
  std::string Buffer = "\r\n";
};

TEST_F(ReaderExtras, GgaValuesAreHandedOutWhileFreshThenGone) {
  Feed(kRmc + kGga);
  EXPECT_EQ(Now(), (Extras{9, 0.88, -12.6, 2}));
  Platform.Advance(1999);
  EXPECT_EQ(Now(), (Extras{9, 0.88, -12.6, 2}));
  Platform.Advance(1);
  EXPECT_EQ(Now(), Extras{});
  // Stale once, stale for good: a tick count that wraps back to the parse
  // does not bring them back.
  Platform.Advance(UINT32_MAX);
  EXPECT_EQ(Now(), Extras{});
}

TEST_F(ReaderExtras, EmptyFieldsGiveNoValueAndClearTheLastOne) {
  Feed(kGga);
  Feed(Sentence("GPGGA,093016.50,,,,,0,,,,,,,,"));
  EXPECT_EQ(Now(), (Extras{std::nullopt, std::nullopt, std::nullopt, 0}));
}

TEST_F(ReaderExtras, GnsLeavesTheQualityToGga) {
  Feed(kGns);
  EXPECT_EQ(Now(), (Extras{11, 1.25, 151.5, std::nullopt}));
  // With both, the quality is the GGA's and ages from the GGA.
  Feed(kGga);
  Platform.Advance(1500);
  Feed(kGns);
  EXPECT_EQ(Now(), (Extras{11, 1.25, 151.5, 2}));
  Platform.Advance(600);
  EXPECT_EQ(Now(), (Extras{11, 1.25, 151.5, std::nullopt}));
}

TEST_F(ReaderExtras, OnlyTheTalkersTakenAndGoodChecksumsCount) {
  Feed(Sentence("GNGGA,093015.50,5540.1234,N,03736.5678,E,1,12,0.6,200.0,M,,,,"));
  std::string badSum = kGga;
  badSum[badSum.size() - 3] ^= 1;
  Feed(badSum);
  EXPECT_EQ(Now(), Extras{});

  TComPortThread any{true, kPort, 4800, Platform, RmcTalkers({kAnyTalker})};
  std::string buffer =
      "\r\n" + Sentence("GNGGA,093015.50,5540.1234,N,03736.5678,E,1,12,0.6,200.0,M,,,,");
  any.ProcessBuffer(buffer);
  GpsSample sample;
  any.GetData(sample);
  EXPECT_EQ(Of(sample), (Extras{12, 0.6, 200.0, 1}));
}

TEST_F(ReaderExtras, TheFixAndItsStatusAreAsWithoutThem) {
  FakeReaderPlatform plainPlatform;
  TComPortThread plain{true, kPort, 4800, plainPlatform};
  std::string plainBuffer = "\r\n";
  for (const std::string& bytes : {kRmc, kGga, kGns, std::string("$GPRMC,09*00\r\n"), kGga}) {
    Feed(bytes);
    if (bytes != kGga && bytes != kGns) {
      plainBuffer += bytes;
      plain.ProcessBuffer(plainBuffer);
    }
    Platform.Advance(700);
    plainPlatform.Advance(700);
    GpsSample with, without;
    EXPECT_EQ(Reader.GetData(with), plain.GetData(without));
    EXPECT_EQ(Reader.FStatus.load(), plain.FStatus.load());
    with.Satellites.reset();
    with.Hdop.reset();
    with.Altitude.reset();
    with.FixQuality.reset();
    EXPECT_EQ(with, without);
  }
}

TEST(ReaderExtrasLoop, AReopenForgetsThemAtOnce) {
  FakeReaderPlatform platform;
  TComPortThread reader{true, kPort, 4800, platform};
  auto port = platform.AddPort(kPort);
  reader.BeginExecute();
  reader.ExecuteStep();
  platform.Feed(kPort, kRmc + kGga);
  reader.ExecuteStep();
  GpsSample sample;
  reader.GetData(sample);
  ASSERT_EQ(sample.Satellites, 9);
  // A read that fails reopens the port straight away, while the values are
  // only milliseconds old.
  port->ThrowOnNextRead = true;
  reader.ExecuteStep();
  ASSERT_EQ(port->OpenCount, 2);
  reader.GetData(sample);
  EXPECT_EQ(Of(sample), Extras{});
  platform.Feed(kPort, kGga);
  reader.ExecuteStep();
  reader.GetData(sample);
  EXPECT_EQ(sample.Satellites, 9);
}

}  // namespace
}  // namespace orvitel::testing
