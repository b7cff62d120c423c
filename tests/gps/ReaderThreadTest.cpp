// The reader on its own thread while the main thread reads the fix and the
// status, as the form's timers do. Meant to run under ThreadSanitizer too.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ReaderFixture.h"

namespace orvitel::testing {
namespace {

// The fake clock, but idle passes also yield real time so the loop does not spin.
class YieldingPlatform : public FakeReaderPlatform {
 public:
  void Sleep(uint32_t milliseconds) override {
    FakeReaderPlatform::Sleep(milliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
};

TEST(ReaderThread, SuspendedReaderIsDestroyedWithoutOpeningAnything) {
  FakeReaderPlatform platform;
  platform.AddPort(kPort);
  {
    TComPortThread reader(true, kPort, 4800, platform);
    reader.ParseRMC(kGoodRmc);
    EXPECT_EQ(reader.FStatus.load(), gsFixOk);
  }
  EXPECT_TRUE(platform.OpenAttempts.empty());
}

TEST(ReaderThread, DestroyedPromptlyWhileThePortCannotBeOpened) {
  YieldingPlatform platform;
  {
    TComPortThread reader(true, kPort, 4800, platform);
    reader.Resume();
    while (reader.FStatus.load() != gsBadPort) std::this_thread::yield();
  }
  EXPECT_FALSE(platform.OpenAttempts.empty());
}

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  TDateTime date = 0, time = 0;
  TryEncodeDate(year, month, day, date);
  TryEncodeTime(hour, minute, second, 0, time);
  return date + time;
}

// Two alternating sentences fed while the main thread polls: every GetData
// must see all fields of one of them, never a mixture.
TEST(ReaderThread, MainThreadSeesWholeFixesWhileTheReaderParses) {
  const std::string second = "$GPRMC,123519.999,A,5540.1234,N,03736.5678,E,0.5,90.25,010124,,,A*6A";
  const TDateTime firstTime = At(2025, 3, 15, 9, 30, 15);
  const TDateTime secondTime = At(2024, 1, 1, 12, 35, 19);
  YieldingPlatform platform;
  auto port = platform.AddPort(kPort);
  platform.Feed(kPort, "\r\n");

  auto reader = std::make_unique<TComPortThread>(true, kPort, 4800, platform);
  reader->Resume();
  int fixesSeen = 0;
  for (int i = 0; i < 100; ++i) {
    platform.Feed(kPort, (i % 2 ? second : kGoodRmc) + "\r\n");
    for (bool drained = false; !drained;) {
      long double speed, course;
      TDateTime time;
      reader->GetData(speed, course, time);
      const int32_t status = reader->FStatus.load();
      EXPECT_GE(status, gsStarting);
      EXPECT_LE(status, gsBadData);
      if (speed != 0) {
        const bool first = speed == 10 * 1.852L && course == 270 && time == firstTime;
        const bool other = speed == 0.5 * 1.852L && course == 90.25 && time == secondTime;
        ASSERT_TRUE(first || other)
            << static_cast<double>(speed) << " " << static_cast<double>(course) << " " << time;
        ++fixesSeen;
      }
      {
        std::lock_guard<std::mutex> guard(port->Lock);
        drained = port->Pending.empty();
      }
      // Polls like a timer would; a tight loop can starve the reader of the
      // lock where mutexes are not fair.
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  // The last line end may still be on its way through the framing.
  while (reader->Fix().GpsTime != secondTime) std::this_thread::yield();
  reader.reset();
  EXPECT_GT(fixesSeen, 0);
}

}  // namespace
}  // namespace orvitel::testing
