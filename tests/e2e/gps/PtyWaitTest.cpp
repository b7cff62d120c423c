// The POSIX port's wait on a pseudo-terminal: it sleeps in the OS and ends
// when bytes come or when the reader is woken, however long its time-out.
// The time a wake-up takes is printed, not judged: the machine may be busy.

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/posix/PosixReaderWakeup.h"
#include "platform/posix/PosixSerialPort.h"

namespace orvitel::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kAnHour = 3600 * 1000;

class RawPty {
 public:
  RawPty() {
    char name[256];
    if (openpty(&Master, &Slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios t{};
    tcgetattr(Slave, &t);
    cfmakeraw(&t);
    tcsetattr(Slave, TCSANOW, &t);
    PortName = std::string("\\\\.\\com") + name;
  }
  ~RawPty() {
    close(Master);
    close(Slave);
  }
  int Master = -1;
  int Slave = -1;
  std::string PortName;
};

// Runs the wait on its own thread; the result is when it ended.
std::future<Clock::time_point> WaitInBackground(std::function<void()> wait) {
  return std::async(std::launch::async, [wait = std::move(wait)] {
    wait();
    return Clock::now();
  });
}

void Report(const char* what, Clock::time_point from, Clock::time_point to) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
  std::printf("[ measured ] %s: %lld us\n", what, static_cast<long long>(us));
  ::testing::Test::RecordProperty(what, std::to_string(us));
}

TEST(PosixPortWait, WakeUpEndsAnHourLongWait) {
  RawPty pty;
  PosixReaderWakeup wakeup;
  auto port = OpenWakeablePosixSerialPort(pty.PortName, 4800, &wakeup);
  ASSERT_NE(port, nullptr);
  auto ended = WaitInBackground([&] { port->WaitForData(kAnHour); });
  std::this_thread::sleep_for(200ms);  // most likely inside poll by now
  const auto woken = Clock::now();
  wakeup.Wake();
  ASSERT_EQ(ended.wait_for(60s), std::future_status::ready);
  Report("port wait, wake-up to return", woken, ended.get());
}

TEST(PosixPortWait, BytesEndAnHourLongWaitAndAreRead) {
  RawPty pty;
  PosixReaderWakeup wakeup;
  auto port = OpenWakeablePosixSerialPort(pty.PortName, 4800, &wakeup);
  ASSERT_NE(port, nullptr);
  auto ended = WaitInBackground([&] { port->WaitForData(kAnHour); });
  std::this_thread::sleep_for(200ms);
  const auto written = Clock::now();
  ASSERT_EQ(write(pty.Master, "$GP", 3), 3);
  ASSERT_EQ(ended.wait_for(60s), std::future_status::ready);
  Report("port wait, byte written to return", written, ended.get());
  char bytes[8] = {};
  std::string got;
  for (auto limit = Clock::now() + 60s; got.size() < 3 && Clock::now() < limit;)
    got.append(bytes, port->Read(bytes, sizeof bytes));
  EXPECT_EQ(got, "$GP");
}

// A wake-up that comes before the wait is kept for it, so a stop that
// arrives between the reader's look at its flag and its wait is not lost.
TEST(PosixPortWait, WakeUpBeforeTheWaitEndsIt) {
  RawPty pty;
  PosixReaderWakeup wakeup;
  auto port = OpenWakeablePosixSerialPort(pty.PortName, -2, &wakeup);
  ASSERT_NE(port, nullptr);
  wakeup.Wake();
  auto ended = WaitInBackground([&] { port->WaitForData(kAnHour); });
  EXPECT_EQ(ended.wait_for(60s), std::future_status::ready);
  auto noPort = WaitInBackground([&] {
    wakeup.Wake();
    wakeup.Wait(-1, kAnHour);
  });
  EXPECT_EQ(noPort.wait_for(60s), std::future_status::ready);
}

}  // namespace
}  // namespace orvitel::testing
