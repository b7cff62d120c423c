// The read loop driven one pass at a time over a scripted port and a fake
// clock: an idle pass sleeps 10 ms of fake time.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

// Remembers the status the reader showed at each open attempt, and when.
class ProbePlatform : public FakeReaderPlatform {
 public:
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override {
    if (Status) Opens.push_back({Status->load(), GetTickCount()});
    return FakeReaderPlatform::OpenSerialPort(devicePath, baudRate);
  }
  struct Open {
    int32_t StatusDuringOpen;
    uint32_t Tick;
  };
  const std::atomic<int32_t>* Status = nullptr;
  std::vector<Open> Opens;
};

class ReaderLoop : public ::testing::Test {
 protected:
  ReaderLoop() {
    Platform.Status = &Reader.FStatus;
    Reader.BeginExecute();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Reader.ExecuteStep();
  }
  // Passes until the scripted port has nothing left to deliver.
  void Drain(const std::shared_ptr<ScriptedSerialPort::Shared>& port) {
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(port->Lock);
        if (port->Pending.empty()) return;
      }
      Reader.ExecuteStep();
    }
  }
  void FeedAndDrain(const std::shared_ptr<ScriptedSerialPort::Shared>& port,
                    const std::string& bytes) {
    Platform.Feed(kPort, bytes);
    Drain(port);
  }
  std::vector<uint32_t> OpenIntervals() const {
    std::vector<uint32_t> gaps;
    for (std::size_t i = 1; i < Platform.Opens.size(); ++i)
      gaps.push_back(Platform.Opens[i].Tick - Platform.Opens[i - 1].Tick);
    return gaps;
  }

  ProbePlatform Platform;
  TComPortThread Reader{true, kPort, 4800, Platform};
};

const std::string kSentence = "\r\n" + kGoodRmc + "\r\n";
const std::string kOther = "$GPGGA,093015.50,5540.1234,N,03736.5678,E,1,08,0.9,120.0,M,,,,*00\r\n";

// An interval between two open attempts: just over 2 s of idle 10 ms passes.
void ExpectTwoSecondRetry(uint32_t gap) {
  EXPECT_GE(gap, 2000u);
  EXPECT_LE(gap, 2010u);
}

TEST_F(ReaderLoop, MissingPortIsRetriedEveryTwoSecondsUntilItAppears) {
  Steps(1);
  EXPECT_EQ(Reader.FStatus.load(), gsBadPort);
  ASSERT_EQ(Platform.Opens.size(), 1u);
  EXPECT_EQ(Platform.Opens[0].StatusDuringOpen, gsStarting);

  Steps(650);  // 6.5 s
  ASSERT_EQ(Platform.Opens.size(), 4u);
  for (uint32_t gap : OpenIntervals()) ExpectTwoSecondRetry(gap);
  for (const auto& open : Platform.Opens) EXPECT_NE(open.StatusDuringOpen, gsNoData);
  EXPECT_EQ(Reader.FStatus.load(), gsBadPort);

  auto port = Platform.AddPort(kPort);
  Steps(205);
  EXPECT_EQ(Platform.Opens.size(), 5u);
  EXPECT_EQ(Reader.FStatus.load(), gsNoData);
  EXPECT_EQ(port->OpenCount, 1);
  EXPECT_EQ(Platform.OpenAttempts.back(), std::make_pair(std::string(kPort), int32_t{4800}));
}

TEST_F(ReaderLoop, SteadyReceiverKeepsItsStatusAndThePortOpen) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  EXPECT_EQ(Reader.FStatus.load(), gsNoData);
  for (int second = 0; second < 10; ++second) {
    FeedAndDrain(port, kSentence);
    EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
    Steps(100);
  }
  EXPECT_EQ(port->OpenCount, 1);
  EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
}

TEST_F(ReaderLoop, OtherSentencesKeepThePortButTheFixTurnsStale) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  FeedAndDrain(port, kSentence);
  const uint32_t lastFix = Platform.GetTickCount();
  GpsSample sample;
  // Other sentences arrive every half second.
  while (Platform.GetTickCount() - lastFix < 5000) {
    FeedAndDrain(port, kOther);
    EXPECT_EQ(Reader.GetData(sample), Platform.GetTickCount() - lastFix < 2000);
    Steps(50);
  }
  EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
  EXPECT_EQ(port->OpenCount, 1);
}

TEST_F(ReaderLoop, SilenceReopensThenUnpluggedPortIsBadUntilItReturns) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  FeedAndDrain(port, kSentence);
  ASSERT_EQ(Reader.FStatus.load(), gsFixOk);

  // The receiver falls silent: one reopen about 2 s later, status 2.
  Steps(202);
  ASSERT_EQ(Platform.Opens.size(), 2u);
  EXPECT_EQ(Platform.Opens[1].StatusDuringOpen, gsNoData);
  EXPECT_EQ(port->OpenCount, 2);
  EXPECT_EQ(port->CloseCount, 1);
  EXPECT_EQ(Reader.FStatus.load(), gsNoData);

  // The adapter is pulled out: the next try fails.
  Platform.RemovePort(kPort);
  Steps(202);
  EXPECT_EQ(Reader.FStatus.load(), gsBadPort);
  EXPECT_EQ(port->CloseCount, 2);

  // Plugged in again: opened at the next try, the next sentence gives a fix.
  port = Platform.AddPort(kPort);
  Steps(202);
  EXPECT_EQ(Reader.FStatus.load(), gsNoData);
  FeedAndDrain(port, kSentence);
  EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
}

TEST_F(ReaderLoop, BadDataHoldsUntilAGoodSentence) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  FeedAndDrain(port, kSentence + std::string(100, 'x'));
  EXPECT_EQ(Reader.FStatus.load(), gsBadData);
  FeedAndDrain(port, kOther + "\r\n");
  EXPECT_EQ(Reader.FStatus.load(), gsBadData);
  FeedAndDrain(port, kGoodRmc + "\r\n");
  EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
}

TEST_F(ReaderLoop, ReadExceptionReopensAtOnceAndKeepsTheBuffer) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  FeedAndDrain(port, kSentence + "$GPRMC,0930");
  ASSERT_EQ(Reader.FStatus.load(), gsFixOk);
  const std::string kept = Reader.LoopBuffer();
  const uint32_t lastByte = Platform.GetTickCount();
  Steps(100);
  port->ThrowOnNextRead = true;
  Steps(1);
  EXPECT_EQ(port->OpenCount, 2);
  EXPECT_EQ(Platform.Opens.back().StatusDuringOpen, gsFixOk);  // not lowered beforehand
  EXPECT_EQ(Reader.FStatus.load(), gsNoData);
  EXPECT_EQ(Reader.LoopBuffer(), kept);
  // The time of the last data was not reset: the silence rule still counts
  // from the last byte.
  Steps(110);
  ASSERT_EQ(Platform.Opens.size(), 3u);
  ExpectTwoSecondRetry(Platform.Opens.back().Tick - lastByte);

  // The sentence still completes across the reopen.
  FeedAndDrain(port, "15.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C\r\n");
  EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
}

TEST_F(ReaderLoop, ReadExceptionOnAVanishedPortGivesBadPort) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  Platform.RemovePort(kPort);
  port->ThrowOnNextRead = true;
  Steps(1);
  EXPECT_EQ(Reader.FStatus.load(), gsBadPort);
  EXPECT_FALSE(Reader.PortOpen());
}

TEST_F(ReaderLoop, ClockJumpsReopenOnceInEitherDirection) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  for (double jumpSeconds : {-3600.0, 3.0}) {
    SCOPED_TRACE(jumpSeconds);
    FeedAndDrain(port, kSentence);
    const std::size_t opens = Platform.Opens.size();
    {
      std::lock_guard<std::recursive_mutex> guard(Platform.Lock);
      Platform.Clock += jumpSeconds * kOneSecond;
    }
    FeedAndDrain(port, kSentence + kSentence);
    ASSERT_EQ(Platform.Opens.size(), opens + 1);
    EXPECT_EQ(Platform.Opens.back().StatusDuringOpen, gsNoData);
    EXPECT_EQ(Reader.FStatus.load(), gsFixOk);
  }
}

TEST_F(ReaderLoop, ClockStepOfTwoSecondsOrLessDoesNotReopen) {
  auto port = Platform.AddPort(kPort);
  Steps(1);
  FeedAndDrain(port, kSentence);
  {
    std::lock_guard<std::recursive_mutex> guard(Platform.Lock);
    Platform.Clock -= 1.9 * kOneSecond;
  }
  FeedAndDrain(port, kSentence);
  EXPECT_EQ(Platform.Opens.size(), 1u);
}

TEST(ReaderPort, SpeedIsPassedToThePortAsConfigured) {
  FakeReaderPlatform platform;
  platform.AddPort(kPort);
  TComPortThread reader(true, kPort, -2, platform);
  reader.BeginExecute();
  reader.ExecuteStep();
  ASSERT_EQ(platform.OpenAttempts.size(), 1u);
  EXPECT_EQ(platform.OpenAttempts[0].second, -2);
  EXPECT_EQ(reader.FStatus.load(), gsNoData);
}

// The sentence as another talker sends it, with its checksum made again.
std::string FromTalker(const std::string& sentence, const std::string& talker) {
  std::string text = "$" + talker + sentence.substr(3, sentence.find('*') - 3);
  unsigned sum = 0;
  for (std::size_t i = 1; i < text.size(); ++i) sum ^= static_cast<unsigned char>(text[i]);
  char checksum[4];
  std::snprintf(checksum, sizeof checksum, "*%02X", sum);
  return text + checksum;
}

TEST(ReaderTalkers, OnlyTheListedTalkersSetTheFix) {
  struct Row {
    std::vector<std::string> talkers;
    std::string sender;
    bool fix;
  } rows[] = {
      {{"GP"}, "GP", true},        {{"GP"}, "GN", false},      {{"GN"}, "GN", true},
      {{"GN"}, "GP", false},       {{"GN", "GP"}, "GP", true}, {{"GN", "GP"}, "GN", true},
      {{"GN", "GP"}, "GL", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.sender + " to " + std::to_string(row.talkers.size()) + " talkers, first " +
                 row.talkers[0]);
    FakeReaderPlatform platform;
    TComPortThread reader{true, kPort, 4800, platform, RmcTalkers(row.talkers)};
    reader.BeginExecute();
    auto port = platform.AddPort(kPort);
    reader.ExecuteStep();
    platform.Feed(kPort, "\r\n" + FromTalker(kGoodRmc, row.sender) + "\r\n");
    for (int i = 0; i < 5; ++i) reader.ExecuteStep();
    EXPECT_EQ(reader.FStatus.load(), row.fix ? gsFixOk : gsNoData);
  }
}

}  // namespace
}  // namespace orvitel::testing
