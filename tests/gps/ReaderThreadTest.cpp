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

// The sample GetData gives after the sentence alone.
GpsSample SampleOf(const std::string& sentence) {
  SuspendedReader r;
  r.Reader.ParseRMC(sentence);
  GpsSample sample;
  r.Reader.GetData(sample);
  return sample;
}

// Two alternating sentences, at two places, fed while the main thread polls:
// every GetData must give the whole sample of one of them, its position and
// status with its speed, course and time, never a mixture.
TEST(ReaderThread, MainThreadSeesWholeSamplesWhileTheReaderParses) {
  const std::string second = "$GPRMC,123519.999,A,3351.0000,S,15112.6000,W,0.5,90.25,010124,,,A*6C";
  const GpsSample firstSample = SampleOf(kGoodRmc);
  const GpsSample secondSample = SampleOf(second);
  ASSERT_TRUE(firstSample.Position && secondSample.Position);
  ASSERT_NE(firstSample.Position, secondSample.Position);
  YieldingPlatform platform;
  auto port = platform.AddPort(kPort);
  platform.Feed(kPort, "\r\n");

  auto reader = std::make_unique<TComPortThread>(true, kPort, 4800, platform);
  reader->Resume();
  int fixesSeen = 0;
  for (int i = 0; i < 100; ++i) {
    platform.Feed(kPort, (i % 2 ? second : kGoodRmc) + "\r\n");
    for (bool drained = false; !drained;) {
      GpsSample sample;
      reader->GetData(sample);
      const int32_t status = reader->FStatus.load();
      EXPECT_GE(status, gsStarting);
      EXPECT_LE(status, gsBadData);
      if (sample.Speed != 0) {
        ASSERT_TRUE(sample == firstSample || sample == secondSample)
            << static_cast<double>(sample.Speed) << " " << static_cast<double>(sample.Course) << " "
            << sample.GpsTime << " status " << int{sample.Status};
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
  while (reader->Fix().Sample.GpsTime != secondSample.GpsTime) std::this_thread::yield();
  reader.reset();
  EXPECT_GT(fixesSeen, 0);
}

}  // namespace
}  // namespace orvitel::testing
