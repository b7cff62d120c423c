// The Windows port's wait on a COM port that the test script backs with a
// pseudo-terminal, ORVITEL_TEST_SILENT_COM, which receives only what the test
// writes to ORVITEL_TEST_SILENT_PEER_COM at the pty's other end. A wait
// sleeps in the kernel and ends when bytes come or when its wake-up event is
// set, however long its time-out; the reader's stop sets it. The times taken
// are printed, not judged: the machine may be busy.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "RealPortPlatform.h"
#include "gps/ComPortThread.h"
#include "platform/win32/Win32SerialPort.h"

namespace orvitel::testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kAnHour = 3600 * 1000;

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void Report(const char* what, Clock::duration took) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::printf("[ measured ] %s: %lld us\n", what, static_cast<long long>(us));
  ::testing::Test::RecordProperty(what, std::to_string(us));
}

// Runs `work` on its own thread; how long it took.
Clock::duration TimeOnAnotherThread(std::function<void()> work) {
  auto done = std::make_shared<std::promise<Clock::duration>>();
  auto ended = done->get_future();
  std::thread([work = std::move(work), done] {
    const auto start = Clock::now();
    work();
    done->set_value(Clock::now() - start);
  }).detach();
  if (ended.wait_for(60s) == std::future_status::ready) return ended.get();
  // What the thread uses belongs to the caller, which cannot wait any longer.
  std::fprintf(stderr, "still not ended after a minute\n");
  std::fflush(nullptr);
  std::_Exit(1);
}

// Real clocks and ports whose waits end on the platform's wake-up event.
class WakeablePlatform : public RealPortPlatform {
 public:
  WakeablePlatform() {
    Opener = [this](const std::string& path, int32_t baud) {
      return OpenWakeableWin32SerialPort(path, baud, Event);
    };
  }
  ~WakeablePlatform() override { CloseHandle(Event); }
  void WakeReader() override { SetEvent(Event); }
  void WaitForWake(uint32_t timeoutMs) override { WaitForSingleObject(Event, timeoutMs); }
  HANDLE Event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
};

class Win32PortWait : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Env("ORVITEL_TEST_SILENT_COM").empty())
      GTEST_SKIP() << "needs the COM ports the script sets up";
  }
};

TEST_F(Win32PortWait, WakeUpEndsAnHourLongWait) {
  for (int32_t baud : {4800, -2}) {
    SCOPED_TRACE(baud);
    WakeablePlatform platform;
    auto port = OpenWakeableWin32SerialPort(Env("ORVITEL_TEST_SILENT_COM"), baud, platform.Event);
    ASSERT_NE(port, nullptr);
    const auto waited = TimeOnAnotherThread([&] {
      std::thread waker([&] {
        std::this_thread::sleep_for(200ms);  // most likely inside the wait by now
        platform.WakeReader();
      });
      port->WaitForData(kAnHour);
      waker.join();
    });
    Report(baud == -2 ? "port wait with kept settings, 200 ms to the wake-up and back"
                      : "port wait, 200 ms to the wake-up and back",
           waited);
  }
}

// Three bytes must end the wait and be read at once: a read that waited for
// its whole length would wait for the hour.
TEST_F(Win32PortWait, AFewBytesEndAnHourLongWaitAndAreReadAtOnce) {
  for (int32_t baud : {4800, -2}) {
    SCOPED_TRACE(baud);
    auto port = OpenWin32SerialPort(Env("ORVITEL_TEST_SILENT_COM"), baud);
    ASSERT_NE(port, nullptr);
    HANDLE peer =
        CreateFileA(Env("ORVITEL_TEST_SILENT_PEER_COM").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(peer, INVALID_HANDLE_VALUE);
    std::string got;
    TimeOnAnotherThread([&] {
      std::thread writer([&] {
        std::this_thread::sleep_for(200ms);  // most likely inside the wait by now
        DWORD written = 0;
        WriteFile(peer, "$GP", 3, &written, nullptr);
      });
      char bytes[64];
      while (got.size() < 3) {
        port->WaitForData(kAnHour);
        got.append(bytes, port->Read(bytes, sizeof bytes));
      }
      writer.join();
    });
    CloseHandle(peer);
    EXPECT_EQ(got, "$GP");
  }
}

// A receiver's second comes as one burst; it must take one read, not a
// one-byte read and then another for the rest.
TEST_F(Win32PortWait, ABurstWrittenWhileWaitingIsDeliveredByOneRead) {
  const std::string burst =
      "$GPRMC,120000.00,A,5545.12345,N,03737.54321,E,12.5,90.0,020127,,,A*6A\r\n"
      "$GPGGA,120000.00,5545.12345,N,03737.54321,E,1,09,0.95,160.0,M,14.2,M,,*5C\r\n";
  auto port = OpenWin32SerialPort(Env("ORVITEL_TEST_SILENT_COM"), 4800);
  ASSERT_NE(port, nullptr);
  HANDLE peer =
      CreateFileA(Env("ORVITEL_TEST_SILENT_PEER_COM").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(peer, INVALID_HANDLE_VALUE);
  std::string first;
  TimeOnAnotherThread([&] {
    std::thread writer([&] {
      std::this_thread::sleep_for(200ms);  // most likely inside the wait by now
      DWORD written = 0;
      WriteFile(peer, burst.data(), static_cast<DWORD>(burst.size()), &written, nullptr);
    });
    char bytes[512];
    uint32_t count = 0;
    while (count == 0) {
      port->WaitForData(kAnHour);
      count = port->Read(bytes, sizeof bytes);
    }
    first.assign(bytes, count);
    writer.join();
  });
  CloseHandle(peer);
  EXPECT_EQ(first, burst);
}

// The reader's platform keeps one read event for the ports it opens one
// after another. A read the closing port cancelled must leave nothing that
// ends the next port's waits early, and no port may close the event.
TEST_F(Win32PortWait, OneReadEventServesPortAfterPort) {
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(done, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto closing = OpenWakeableWin32SerialPort(Env("ORVITEL_TEST_SILENT_COM"), 4800, nullptr, done);
    ASSERT_NE(closing, nullptr);
    closing->WaitForData(50);  // its read is under way
    closing.reset();
  }
  auto port = OpenWakeableWin32SerialPort(Env("ORVITEL_TEST_SILENT_COM"), 4800, nullptr, done);
  ASSERT_NE(port, nullptr);
  char bytes[64];
  port->WaitForData(50);
  EXPECT_EQ(port->Read(bytes, sizeof bytes), 0u);
  EXPECT_EQ(WaitForSingleObject(done, 0), static_cast<DWORD>(WAIT_TIMEOUT))
      << "a silent port's read under way must not show as done";

  HANDLE peer =
      CreateFileA(Env("ORVITEL_TEST_SILENT_PEER_COM").c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(peer, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(peer, "$GP", 3, &written, nullptr);
  std::string got;
  TimeOnAnotherThread([&] {
    while (got.size() < 3) {
      port->WaitForData(kAnHour);
      got.append(bytes, port->Read(bytes, sizeof bytes));
    }
  });
  CloseHandle(peer);
  EXPECT_EQ(got, "$GP");
  port.reset();
  EXPECT_NE(SetEvent(done), FALSE) << "the event is the caller's to close";
  CloseHandle(done);
}

TEST_F(Win32PortWait, StopEndsTheReadersWaitOnASilentPort) {
  for (int32_t baud : {4800, -2}) {
    SCOPED_TRACE(baud);
    WakeablePlatform platform;
    auto reader =
        std::make_unique<TComPortThread>(true, Env("ORVITEL_TEST_SILENT_COM"), baud, platform);
    reader->Resume();
    ASSERT_TRUE(WaitFor([&] { return reader->FStatus.load() == gsNoData; }));
    std::this_thread::sleep_for(300ms);  // well inside the 2-second wait
    Report(baud == -2 ? "reader stop with kept settings" : "reader stop",
           TimeOnAnotherThread([&] { reader.reset(); }));
  }
}

}  // namespace
}  // namespace orvitel::testing
