/*
 * Simulates time and serial ports for the reader without real waiting or devices. A port's state
 * lives in a shared block held by both the platform's map and each open port, so a test can feed
 * bytes and count opens and closes from outside. Where both locks are held, the platform's is
 * taken before the block's.
 */
#include "FakeReaderPlatform.h"

#include <stdexcept>

namespace orvitel::testing {

ScriptedSerialPort::ScriptedSerialPort(std::shared_ptr<Shared> shared)
    : FShared(std::move(shared)) {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  ++FShared->OpenCount;
}

ScriptedSerialPort::~ScriptedSerialPort() {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  ++FShared->CloseCount;
}

uint32_t ScriptedSerialPort::Read(char* buffer, uint32_t size) {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  if (FShared->ThrowOnNextRead) {
    // Cleared before the throw, so just one read fails; the pending bytes stay for the next.
    FShared->ThrowOnNextRead = false;
    throw std::runtime_error("scripted read failure");
  }
  uint32_t n = 0;
  while (n < size && !FShared->Pending.empty()) {
    buffer[n++] = FShared->Pending.front();
    FShared->Pending.pop_front();
  }
  return n;
}

TDateTime FakeReaderPlatform::Now() {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  return Clock;
}

uint32_t FakeReaderPlatform::GetTickCount() {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  return Tick;
}

void FakeReaderPlatform::Sleep(uint32_t milliseconds) { Advance(milliseconds); }

void FakeReaderPlatform::Advance(uint32_t milliseconds) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  Tick += milliseconds;
  // The clock counts in days, so 1500 adds 1500 ticks but only 1.5 seconds' worth of a day.
  Clock += milliseconds * kOneMillisecond;
}

std::unique_ptr<ISerialPort> FakeReaderPlatform::OpenSerialPort(const std::string& devicePath,
                                                                int32_t baudRate) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  // Recorded before the lookup, so failed attempts count too.
  OpenAttempts.emplace_back(devicePath, baudRate);
  auto it = Ports.find(devicePath);
  if (it == Ports.end()) return nullptr;
  return std::make_unique<ScriptedSerialPort>(it->second);
}

std::shared_ptr<ScriptedSerialPort::Shared> FakeReaderPlatform::AddPort(
    const std::string& devicePath) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  auto shared = std::make_shared<ScriptedSerialPort::Shared>();
  Ports[devicePath] = shared;
  return shared;
}

// Only later opens fail; a port already open keeps its block and can still read what is pending.
void FakeReaderPlatform::RemovePort(const std::string& devicePath) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  Ports.erase(devicePath);
}

void FakeReaderPlatform::Feed(const std::string& devicePath, const std::string& bytes) {
  std::shared_ptr<ScriptedSerialPort::Shared> shared;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock);
    // The copied pointer keeps the block alive once the platform's lock is released. An unknown
    // path throws std::out_of_range.
    shared = Ports.at(devicePath);
  }
  std::lock_guard<std::mutex> guard(shared->Lock);
  shared->Pending.insert(shared->Pending.end(), bytes.begin(), bytes.end());
}

}  // namespace orvitel::testing
