// How the reader waits: how long it asks to wait, and that a stop arriving
// while it waits ends the wait.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

using namespace std::chrono_literals;

// Records the time-out of every wait. The waits return at once, or, with
// WaitsRunOut, after their whole time-out as the OS's do when nothing comes.
class TimeoutProbe : public FakeReaderPlatform {
 public:
  class Port : public ScriptedSerialPort {
   public:
    Port(std::shared_ptr<Shared> shared, TimeoutProbe& platform)
        : ScriptedSerialPort(std::move(shared)), FPlatform(platform) {}
    void WaitForData(uint32_t timeoutMs) override { FPlatform.WaitForWake(timeoutMs); }

   private:
    TimeoutProbe& FPlatform;
  };
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override {
    OpenAttempts.emplace_back(devicePath, baudRate);
    OpenTicks.push_back(GetTickCount());
    auto it = Ports.find(devicePath);
    if (it == Ports.end()) return nullptr;
    return std::make_unique<Port>(it->second, *this);
  }
  void WaitForWake(uint32_t timeoutMs) override {
    Waits.push_back(timeoutMs);
    if (WaitsRunOut) Advance(timeoutMs);
  }
  void Sleep(uint32_t milliseconds) override {
    ++Pauses;
    FakeReaderPlatform::Sleep(milliseconds);
  }
  void SetClockBy(double seconds) {
    std::lock_guard<std::recursive_mutex> guard(Lock);
    Clock += seconds * kOneSecond;
  }
  bool WaitsRunOut = false;
  std::vector<uint32_t> Waits;
  std::vector<uint32_t> OpenTicks;
  int Pauses = 0;
};

// Each wait lasts until a millisecond past the moment the 2-second rule
// fires if nothing comes: counted from an open attempt or from the last
// bytes, longer when the clock has been set back a little. (A pass that
// brings nothing also pauses 10 ms.)
TEST(ReaderWait, WaitsUntilTheSilenceRuleCouldFire) {
  TimeoutProbe platform;
  TComPortThread reader(true, kPort, 4800, platform);
  reader.BeginExecute();

  reader.ExecuteStep();  // no port: the next try is 2 s away
  EXPECT_EQ(platform.Waits.back(), 2001u);
  platform.Advance(700);
  reader.ExecuteStep();
  EXPECT_EQ(platform.Waits.back(), 2001u - 710u);

  auto port = platform.AddPort(kPort);
  platform.Advance(2000);
  reader.ExecuteStep();  // opens
  EXPECT_EQ(platform.Waits.back(), 2001u);
  platform.Feed(kPort, "\r\n");
  platform.Advance(500);
  reader.ExecuteStep();  // waits, then reads: silence counts from here on
  EXPECT_EQ(platform.Waits.back(), 2001u - 510u);
  platform.Advance(1200);
  reader.ExecuteStep();
  EXPECT_EQ(platform.Waits.back(), 2001u - 1200u);

  platform.SetClockBy(-1.5);  // 1210 ms after the last bytes, then 1.5 s back
  reader.ExecuteStep();
  EXPECT_EQ(platform.Waits.back(), 2001u + 290u);
  EXPECT_EQ(port->OpenCount, 1);
}

// A wait that ran out is followed by the reopen at once, without the pause
// that keeps a port whose wait returns early from spinning.
TEST(ReaderWait, AWaitThatRunsOutIsFollowedByTheReopen) {
  for (bool portExists : {false, true}) {
    SCOPED_TRACE(portExists ? "silent port" : "missing port");
    TimeoutProbe platform;
    platform.WaitsRunOut = true;
    if (portExists) platform.AddPort(kPort);
    TComPortThread reader(true, kPort, 4800, platform);
    reader.BeginExecute();
    for (int pass = 0; pass < 5; ++pass) reader.ExecuteStep();
    EXPECT_EQ(platform.Pauses, 0);
    ASSERT_EQ(platform.OpenTicks.size(), 5u);  // every pass opens
    for (std::size_t i = 1; i < platform.OpenTicks.size(); ++i)
      EXPECT_EQ(platform.OpenTicks[i] - platform.OpenTicks[i - 1], 2001u);
  }
}

// Waits block until the reader is woken; the time-out is never reached.
class BlockingPlatform : public FakeReaderPlatform {
 public:
  class Port : public ScriptedSerialPort {
   public:
    Port(std::shared_ptr<Shared> shared, BlockingPlatform& platform)
        : ScriptedSerialPort(std::move(shared)), FPlatform(platform) {}
    void WaitForData(uint32_t) override { FPlatform.Block(); }

   private:
    BlockingPlatform& FPlatform;
  };
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath, int32_t) override {
    std::lock_guard<std::recursive_mutex> guard(Lock);
    auto it = Ports.find(devicePath);
    if (it == Ports.end()) return nullptr;
    return std::make_unique<Port>(it->second, *this);
  }
  void WaitForWake(uint32_t) override { Block(); }
  void WakeReader() override {
    std::lock_guard<std::mutex> guard(FWaitLock);
    FWoken = true;
    FWake.notify_all();
  }
  void Block() {
    std::unique_lock<std::mutex> guard(FWaitLock);
    FWaiting = true;
    FWake.notify_all();
    FWake.wait(guard, [&] { return FWoken; });
    FWoken = false;
  }
  // Returns once the reader is inside a wait (or after a generous deadline).
  bool ReaderIsWaiting() {
    std::unique_lock<std::mutex> guard(FWaitLock);
    return FWake.wait_for(guard, 60s, [&] { return FWaiting; });
  }

 private:
  std::mutex FWaitLock;
  std::condition_variable FWake;
  bool FWoken = false;
  bool FWaiting = false;
};

// Destroys the reader on another thread; false if that has not ended after a
// minute, which only a wait that nothing ends can take.
bool StopEnds(std::unique_ptr<TComPortThread> reader) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread([reader = std::move(reader), done]() mutable {
    reader.reset();
    done->set_value();
  }).detach();
  if (ended.wait_for(60s) == std::future_status::ready) return true;
  // The reader uses the caller's platform, which cannot wait any longer.
  std::fprintf(stderr, "the reader's stop has not ended after a minute\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

TEST(ReaderWait, StopEndsAWaitForData) {
  BlockingPlatform platform;
  platform.AddPort(kPort);
  auto reader = std::make_unique<TComPortThread>(true, kPort, 4800, platform);
  reader->Resume();
  ASSERT_TRUE(platform.ReaderIsWaiting());
  EXPECT_TRUE(reader->PortOpen());
  EXPECT_TRUE(StopEnds(std::move(reader)));
}

TEST(ReaderWait, StopEndsTheWaitForAPortThatCannotBeOpened) {
  BlockingPlatform platform;
  auto reader = std::make_unique<TComPortThread>(true, kPort, 4800, platform);
  reader->Resume();
  ASSERT_TRUE(platform.ReaderIsWaiting());
  EXPECT_EQ(reader->FStatus.load(), gsBadPort);
  EXPECT_TRUE(StopEnds(std::move(reader)));
}

}  // namespace
}  // namespace orvitel::testing
