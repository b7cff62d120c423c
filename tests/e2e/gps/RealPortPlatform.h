/*
 * Lets a test run the reader in real time and poll for the outcome. An open first records the
 * current status, then goes to the function the test supplied. The reader's thread may add to that
 * record while the test copies it, so both take the same mutex.
 */
#pragma once
// Helpers for the reader on real ports: real clocks, waiting, captures.

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FakeReaderPlatform.h"

namespace orvitel::testing {

using namespace std::chrono_literals;

// Polls until the condition holds; false after a generous deadline.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit = 15s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    // The condition is tested before the deadline, so even a zero limit gives it one try.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

inline std::string ReadCapture(const std::string& name) {
  // Binary mode keeps line endings as stored; a file that cannot be opened gives an empty string.
  std::ifstream in(std::string(ORVITEL_TEST_DATA) + "/nmea/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Real clocks and real ports; remembers the reader's status at each open.
class RealPortPlatform : public FakeReaderPlatform {
 public:
  TDateTime Now() override {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // 25569 is 1 January 1970 as a TDateTime, so noon UTC the next day gives 25570.5.
    return 25569.0 + std::chrono::duration<double>(since).count() / kSecondsPerDay;
  }
  uint32_t GetTickCount() override {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast wraps to zero after about 49.7 days of milliseconds.
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }
  void Sleep(uint32_t milliseconds) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override {
    {
      // The lock ends before the open, so a slow port does not block Opens().
      std::lock_guard<std::mutex> guard(ProbeLock);
      if (Status) StatusAtOpen.push_back(Status->load());
    }
    return Opener(devicePath, baudRate);
  }
  std::vector<int32_t> Opens() {
    std::lock_guard<std::mutex> guard(ProbeLock);
    return StatusAtOpen;
  }
  // Must be set before the first open: calling an empty std::function throws.
  std::function<std::unique_ptr<ISerialPort>(const std::string&, int32_t)> Opener;
  std::mutex ProbeLock;
  // Not owned; while null, opens go unrecorded.
  const std::atomic<int32_t>* Status = nullptr;
  std::vector<int32_t> StatusAtOpen;
};

}  // namespace orvitel::testing
