#pragma once
// The reader's part of the platform for tests: a settable clock and tick
// count and scripted serial ports.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "seam/ReaderPlatform.h"

namespace orvitel::testing {

// A port whose reads come from a script. Thread-safe: the reader thread reads
// while the test feeds it.
class ScriptedSerialPort : public ISerialPort {
 public:
  struct Shared {
    std::mutex Lock;
    std::deque<char> Pending;
    bool ThrowOnNextRead = false;
    int OpenCount = 0;
    int CloseCount = 0;
  };
  explicit ScriptedSerialPort(std::shared_ptr<Shared> shared);
  ~ScriptedSerialPort() override;
  uint32_t Read(char* buffer, uint32_t size) override;
  void WaitForData(uint32_t) override {}  // the script is read as it stands

 private:
  std::shared_ptr<Shared> FShared;
};

class FakeReaderPlatform : public IReaderPlatform {
 public:
  // Time. Sleep advances both the clock and the tick count.
  TDateTime Now() override;
  uint32_t GetTickCount() override;
  void Sleep(uint32_t milliseconds) override;
  void Advance(uint32_t milliseconds);  // moves clock and tick together
  // Waits return at once: a test drives the loop pass by pass.
  void WakeReader() override {}
  void WaitForWake(uint32_t) override {}

  // Serial: ports that "exist" by device path.
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override;
  std::shared_ptr<ScriptedSerialPort::Shared> AddPort(const std::string& devicePath);
  void RemovePort(const std::string& devicePath);
  void Feed(const std::string& devicePath, const std::string& bytes);

  // Settable state, guarded by Lock: the reader thread touches it.
  std::recursive_mutex Lock;
  TDateTime Clock = 45000.5;  // local time
  uint32_t Tick = 1000;
  std::map<std::string, std::shared_ptr<ScriptedSerialPort::Shared>> Ports;
  std::vector<std::pair<std::string, int32_t>> OpenAttempts;
};

}  // namespace orvitel::testing
