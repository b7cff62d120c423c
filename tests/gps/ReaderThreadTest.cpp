// The reader on its own thread while the main thread reads the fix and the
// status, as the form's timers do. Meant to run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

// The fake clock, but idle passes also yield real time so the loop does not spin.
class YieldingPlatform : public FakePlatform {
 public:
  void Sleep(uint32_t milliseconds) override {
    FakePlatform::Sleep(milliseconds);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
};

TEST(ReaderThread, SuspendedReaderIsDestroyedWithoutOpeningAnything) {
  FakePlatform platform;
  platform.AddPort(kPort);
  {
    TComPortThread reader(true, kPort, 4800, platform);
    reader.FreeOnTerminate = false;
    reader.ParseRMC(kGoodRmc);
    EXPECT_EQ(reader.FStatus.load(), gsFixOk);
  }
  EXPECT_TRUE(platform.OpenAttempts.empty());
}

TEST(ReaderThread, DestroyedPromptlyWhileThePortCannotBeOpened) {
  YieldingPlatform platform;
  {
    TComPortThread reader(true, kPort, 4800, platform);
    reader.FreeOnTerminate = false;
    reader.Resume();
    while (reader.FStatus.load() != gsBadPort) std::this_thread::yield();
  }
  EXPECT_FALSE(platform.OpenAttempts.empty());
}

// Two alternating sentences: every GetData must see all fields of one of them.
TEST(ReaderThread, MainThreadSeesWholeFixesWhileTheReaderParses) {
  const std::string second = "$GPRMC,123519.999,A,5540.1234,N,03736.5678,E,0.5,90.25,010124,,,A*6A";
  YieldingPlatform platform;
  auto port = platform.AddPort(kPort);
  std::string stream = "\r\n";
  for (int i = 0; i < 200; ++i) stream += (i % 2 ? second : kGoodRmc) + "\r\n";
  platform.Feed(kPort, stream);

  TComPortThread reader(true, kPort, 4800, platform);
  reader.FreeOnTerminate = false;
  reader.Resume();
  int fixesSeen = 0;
  for (;;) {
    long double speed, course;
    TDateTime time;
    const bool fresh = reader.GetData(speed, course, time);
    const int32_t status = reader.FStatus.load();
    EXPECT_GE(status, gsStarting);
    EXPECT_LE(status, gsBadData);
    if (speed != 0) {
      const bool first = speed == 10 * 1.852L && course == 270;
      const bool other = speed == 0.5 * 1.852L && course == 90.25;
      ASSERT_TRUE(first || other) << static_cast<double>(speed) << " "
                                  << static_cast<double>(course);
      ++fixesSeen;
    }
    bool drained;
    {
      std::lock_guard<std::mutex> guard(port->Lock);
      drained = port->Pending.empty();
    }
    if (drained && fresh) break;
  }
  EXPECT_GT(fixesSeen, 0);
  EXPECT_EQ(reader.FStatus.load(), gsFixOk);
}

}  // namespace
}  // namespace orvitel::testing
