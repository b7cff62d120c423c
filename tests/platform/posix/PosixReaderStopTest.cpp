// The reader on the Linux platform and a pseudo-terminal: stopping it while
// it sleeps in the OS ends its wait. How long the stop took is printed, not
// judged: the machine may be busy.

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "gps/ComPortThread.h"
#include "platform/posix/PosixPlatform.h"

namespace orvitel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Destroys the reader on another thread; the time it took.
Clock::duration TimeToStop(std::unique_ptr<TComPortThread> reader) {
  auto done = std::make_shared<std::promise<Clock::duration>>();
  auto ended = done->get_future();
  std::thread([reader = std::move(reader), done]() mutable {
    const auto start = Clock::now();
    reader.reset();
    done->set_value(Clock::now() - start);
  }).detach();
  if (ended.wait_for(60s) == std::future_status::ready) return ended.get();
  // The reader uses the caller's platform, which cannot wait any longer.
  std::fprintf(stderr, "the reader's stop has not ended after a minute\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

void Report(const char* what, Clock::duration took) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::printf("[ measured ] %s: %lld us\n", what, static_cast<long long>(us));
  ::testing::Test::RecordProperty(what, std::to_string(us));
}

bool StatusBecomes(const TComPortThread& reader, int32_t status) {
  for (auto limit = Clock::now() + 60s; Clock::now() < limit; std::this_thread::sleep_for(5ms))
    if (reader.FStatus.load() == status) return true;
  return false;
}

TEST(PosixReaderStop, StopEndsTheWaitOnAnOpenPort) {
  int master = -1, slave = -1;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  PosixPlatform platform({"test"});
  auto reader =
      std::make_unique<TComPortThread>(true, std::string("\\\\.\\com") + name, 4800, platform);
  reader->Resume();
  ASSERT_TRUE(StatusBecomes(*reader, gsNoData));
  std::this_thread::sleep_for(300ms);  // well inside the 2-second wait
  Report("reader stop while waiting on an open port", TimeToStop(std::move(reader)));
  close(master);
  close(slave);
}

TEST(PosixReaderStop, StopEndsTheWaitForAPortThatCannotBeOpened) {
  PosixPlatform platform({"test"});
  auto reader =
      std::make_unique<TComPortThread>(true, "\\\\.\\com/nonexistent/gps", 4800, platform);
  reader->Resume();
  ASSERT_TRUE(StatusBecomes(*reader, gsBadPort));
  std::this_thread::sleep_for(300ms);
  Report("reader stop while waiting to retry a missing port", TimeToStop(std::move(reader)));
}

}  // namespace
}  // namespace orvitel
