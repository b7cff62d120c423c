// The baud-rate hunt against a receiver on a line: a fake port decodes the
// bits a receiver sends at its rate as a UART set to the port's rate would
// (start bit, eight data bits LSB first, stop bit, each sampled mid-bit), so
// a wrong rate gives what it gives on a real line: garbage, framing errors
// (bytes lost) or nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

constexpr int kBitsPerFrame = 10;
constexpr double kNudge = 1e-6;  // of a bit

// One RMC sentence at the start of every second, from the time the test began.
class ReceiverOnLine {
 public:
  ReceiverOnLine(int32_t baudRate, std::string sentence)
      : FRate(baudRate), FBytes("\r\n" + std::move(sentence) + "\r\n") {}

  // The line level at a time in seconds: idle high between sentences.
  int Level(double t) const {
    const double intoSecond = t - std::floor(t);
    // A time on a bit boundary, up to rounding, belongs to the bit it starts.
    const long bit = static_cast<long>(std::floor(intoSecond * FRate + kNudge));
    const long byte = bit / kBitsPerFrame;
    if (t < 0 || byte >= static_cast<long>(FBytes.size())) return 1;
    const long inFrame = bit % kBitsPerFrame;
    if (inFrame == 0) return 0;
    if (inFrame == kBitsPerFrame - 1) return 1;
    return (static_cast<unsigned char>(FBytes[byte]) >> (inFrame - 1)) & 1;
  }
  // The first moment after t at which the level may change.
  double NextEdge(double t) const {
    const double second = std::floor(t);
    // The small step past t keeps a boundary met in rounding from being met again.
    const double next = second + (std::floor((t - second) * FRate + kNudge) + 1) / FRate;
    const double end = second + static_cast<double>(FBytes.size() * kBitsPerFrame) / FRate;
    return next < end ? next : second + 1;
  }

 private:
  int32_t FRate;
  std::string FBytes;
};

// A UART at its own rate listening to the line from the moment it opens.
class UartPort : public ISerialPort {
 public:
  UartPort(const ReceiverOnLine& line, int32_t rate, FakeReaderPlatform& platform, double opened)
      : FLine(line), FRate(rate), FPlatform(platform), FCursor(opened) {}

  uint32_t Read(char* buffer, uint32_t size) override {
    const double now = (FPlatform.GetTickCount() - kStartTick) / 1000.0;
    uint32_t count = 0;
    while (count < size) {
      // The falling edge of the next start bit.
      double t = FCursor;
      int previous = FLine.Level(t);
      while (t < now && !(previous == 1 && FLine.Level(t) == 0)) {
        previous = FLine.Level(t);
        t = FLine.NextEdge(t);
      }
      const double bit = 1.0 / FRate;
      if (t >= now || t + (kBitsPerFrame - 0.5) * bit > now) {
        // From a little before: an edge on the cursor itself would be missed.
        FCursor = (t < now ? t : now) - bit / 4;
        break;
      }
      unsigned value = 0;
      for (int i = 0; i < 8; ++i) value |= FLine.Level(t + (i + 1.5) * bit) << i;
      const bool framed = FLine.Level(t + 0.5 * bit) == 0 && FLine.Level(t + 9.5 * bit) == 1;
      FCursor = t + 9.5 * bit;
      if (framed) buffer[count++] = static_cast<char>(value);  // a framing error loses the byte
    }
    return count;
  }
  void WaitForData(uint32_t) override {}

  static constexpr uint32_t kStartTick = 1000;  // FakeReaderPlatform's first tick

 private:
  const ReceiverOnLine& FLine;
  int32_t FRate;
  FakeReaderPlatform& FPlatform;
  double FCursor;
};

class LinePlatform : public FakeReaderPlatform {
 public:
  explicit LinePlatform(const ReceiverOnLine& line) : FLine(line) {}
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override {
    OpenAttempts.emplace_back(devicePath, baudRate);
    const double now = (GetTickCount() - UartPort::kStartTick) / 1000.0;
    return std::make_unique<UartPort>(FLine, baudRate, *this, now);
  }

 private:
  const ReceiverOnLine& FLine;
};

// What a receiver sends each second: its fix and the satellites in use.
const std::string kEpoch =
    kGoodRmc + "\r\n$GPGGA,093015.50,5540.1234,N,03736.5678,E,1,08,0.9,120.0,M,14.0,M,,*6D";

struct Hunt {
  Hunt(int32_t receiverRate, bool hunting, const std::string& epoch = kEpoch)
      : Line(receiverRate, epoch), Platform(Line) {
    if (hunting) Reader.HuntBaudRate();
    Reader.BeginExecute();
  }
  // Passes of the loop for this many milliseconds of the fake clock.
  void Run(uint32_t ms) {
    const uint32_t end = Platform.GetTickCount() + ms;
    while (static_cast<int32_t>(end - Platform.GetTickCount()) > 0) {
      Reader.ExecuteStep();
      Platform.Advance(5);
    }
  }
  std::vector<int32_t> RatesTried() const {
    std::vector<int32_t> rates;
    for (const auto& attempt : Platform.OpenAttempts) rates.push_back(attempt.second);
    return rates;
  }
  ReceiverOnLine Line;
  LinePlatform Platform;
  TComPortThread Reader{true, kPort, 4800, Platform};
};

TEST(RateHunt, EachReceiverRateIsFoundAfterTheWrongOnesFail) {
  const std::vector<int32_t> order = {4800, 9600, 38400, 115200, 19200, 57600, 230400};
  for (const int32_t rate : {4800, 9600, 38400, 115200, 57600, 230400}) {
    Hunt hunt(rate, true);
    const std::size_t place = std::find(order.begin(), order.end(), rate) - order.begin();
    hunt.Run(static_cast<uint32_t>(1500 * place + 3500));
    const std::vector<int32_t> expected(order.begin(), order.begin() + place + 1);
    EXPECT_EQ(hunt.RatesTried(), expected) << rate;
    EXPECT_EQ(hunt.Reader.FStatus.load(), gsFixOk) << rate;
    const std::vector<ReaderNote> notes = hunt.Reader.TakeNotes();
    ASSERT_EQ(notes.size(), 1u) << rate;
    EXPECT_EQ(notes[0].BaudRate, rate);
  }
}

TEST(RateHunt, WrongRatesShowNoDataAndTheRateFoundStaysThenGoesFirst) {
  Hunt hunt(38400, true);
  hunt.Run(1400);  // 4800, then 9600: garbage, framing errors
  EXPECT_EQ(hunt.Reader.FStatus.load(), gsNoData);
  hunt.Run(1500);
  EXPECT_EQ(hunt.Reader.FStatus.load(), gsNoData);
  hunt.Run(10000);
  EXPECT_EQ(hunt.RatesTried(), (std::vector<int32_t>{4800, 9600, 38400}));
  EXPECT_EQ(hunt.Reader.FStatus.load(), gsFixOk);
  EXPECT_EQ(hunt.Reader.TakeNotes().size(), 1u);

  // The receiver is lost for a while: the next open tries the rate found
  // first, and the same rate is not noted again.
  {
    std::lock_guard<std::recursive_mutex> guard(hunt.Platform.Lock);
    hunt.Platform.Clock += 3.0 / 86400;
  }
  hunt.Run(3000);
  EXPECT_EQ(hunt.RatesTried(), (std::vector<int32_t>{4800, 9600, 38400, 38400}));
  EXPECT_TRUE(hunt.Reader.TakeNotes().empty());
}

TEST(RateHunt, AReceiverOfOneSentenceASecondIsFoundToo) {
  Hunt hunt(9600, true, kGoodRmc);
  hunt.Run(8000);
  EXPECT_EQ(hunt.RatesTried(), (std::vector<int32_t>{4800, 9600}));
  EXPECT_EQ(hunt.Reader.FStatus.load(), gsFixOk);
}

TEST(RateHunt, ANumberedSpeedOpensAtThatRateAlone) {
  Hunt hunt(9600, false);
  hunt.Run(7000);
  for (const int32_t rate : hunt.RatesTried()) EXPECT_EQ(rate, 4800);
  EXPECT_NE(hunt.Reader.FStatus.load(), gsFixOk);
  EXPECT_TRUE(hunt.Reader.TakeNotes().empty());
}

}  // namespace
}  // namespace orvitel::testing
