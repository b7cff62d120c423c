#pragma once
// A platform for tests: a settable clock and tick count, scripted serial
// ports, and a record of every message, tray call and quit request.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace orvitel::testing {

struct SentCopyData {
  WindowHandle Target = 0;
  WindowHandle Sender = 0;
  uintptr_t Kind = 0;
  std::string Payload;
};

struct TrayCall {
  TrayAction Action = TrayAction::Add;
  TrayIconRequest Request;
  std::string Tip() const { return std::string(Request.szTip); }
};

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

 private:
  std::shared_ptr<Shared> FShared;
};

class FakePlatform : public IPlatform {
 public:
  FakePlatform();

  // Time. Sleep advances both the clock and the tick count.
  TDateTime Now() override;
  uint32_t GetTickCount() override;
  TimeZoneBiases GetTimeZoneBiases() override;
  bool SetSystemTime(const SystemTimeFields& utc) override;
  void Sleep(uint32_t milliseconds) override;
  void Advance(uint32_t milliseconds);  // moves clock and tick together

  // Serial: ports that "exist" by device path.
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override;
  std::shared_ptr<ScriptedSerialPort::Shared> AddPort(const std::string& devicePath);
  void RemovePort(const std::string& devicePath);
  void Feed(const std::string& devicePath, const std::string& bytes);

  WindowHandle MainWindow() override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  void SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                    const std::string& payload) override;
  void PostQuitMessage(int32_t exitCode) override;
  uint32_t RegisterWindowMessage(const std::string& name) override;
  void ShowErrorMessage(const std::string& message) override;
  void ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) override;
  void ShellOpen(const std::string& path) override;

  std::string ExecutablePath() override;
  std::string CurrentDirectory() override;
  std::vector<std::string> Arguments() override;
  RegionalSettings Regional() override;
  // Reads the file from disk and answers with our own INI reader.
  std::string ReadProfileString(const std::string& fileName, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;

  // Settable state. Guarded by Lock where the reader thread touches it.
  std::recursive_mutex Lock;
  TDateTime Clock = 45000.5;  // local time
  uint32_t Tick = 1000;
  TimeZoneBiases Zone;
  bool SetSystemTimeResult = true;
  std::vector<SystemTimeFields> SystemTimesSet;
  std::map<std::string, std::shared_ptr<ScriptedSerialPort::Shared>> Ports;
  std::vector<std::pair<std::string, int32_t>> OpenAttempts;

  WindowHandle OwnWindow = 0x1000;
  std::map<std::string, WindowHandle> Windows;  // title -> handle
  std::vector<SentCopyData> Sent;
  // Runs inside SendCopyData, as a peer's reply or command would.
  std::function<void(const SentCopyData&)> OnSend;
  std::vector<int32_t> QuitCodes;
  std::vector<std::string> ErrorMessages;
  std::vector<TrayCall> TrayCalls;
  std::vector<std::string> OpenedFiles;

  std::string ExePath = "/opt/orvitel/orvitel";
  std::string CurrentDir = "/tmp";
  std::vector<std::string> ExtraArguments;  // after argument 0
  RegionalSettings RegionalValue = RegionalSettings::EnglishUS();
};

}  // namespace orvitel::testing
