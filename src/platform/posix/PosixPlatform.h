#pragma once
// The seam on Linux: real time, termios serial ports, the process locale.
// There is no notification area and no capture application window here, so
// the window and tray calls find nothing and do nothing.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/PosixLocalTime.h"
#include "platform/posix/PosixReaderWakeup.h"
#include "platform/posix/PosixSerialPort.h"
#include "platform/posix/PosixTimeZone.h"
#include "seam/FormPlatform.h"
#include "seam/ReaderPlatform.h"

namespace orvitel {

class PosixPlatform : public IReaderPlatform, public IFormPlatform {
 public:
  explicit PosixPlatform(std::vector<std::string> arguments);
  ~PosixPlatform() override;
  PosixPlatform(const PosixPlatform&) = delete;
  PosixPlatform& operator=(const PosixPlatform&) = delete;

  TDateTime Now() override;
  uint32_t GetTickCount() override;
  TimeZoneBiases GetTimeZoneBiases() override;
  bool SetSystemTime(const SystemTimeFields& utc) override;
  void Sleep(uint32_t milliseconds) override;
  void WakeReader() override;
  void WaitForWake(uint32_t timeoutMs) override;

  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override;
  // The device "\\.\com" + Port opens, or the name itself when it maps to none.
  std::string PortDeviceName(const std::string& portName) override;

  WindowHandle MainWindow() override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  bool SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                    const std::string& payload) override;
  void PostQuitMessage(int32_t exitCode) override;
  // An flock on "<settings file>.lock" beside the settings file.
  bool ClaimInstance(const std::string& settingsPath) override;
  uint32_t RegisterMessageName(const std::string& name) override;
  void ShowErrorMessage(const std::string& message) override;

  void ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) override;
  void ShellOpen(const std::string& path) override;

  std::string ExecutablePath() override;
  std::string CurrentDirectory() override;
  std::vector<std::string> Arguments() override;
  RegionalSettings Regional() override;
  std::string ReadProfileString(const std::string& fileName, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;

  bool QuitRequested() const { return FQuitRequested.load(); }
  // What the reader's last attempt to open its port gave; none before one.
  std::optional<PosixPortAttempt> LastPortAttempt() const;

 private:
  // Loads the zone again when it has changed; the reader's clock may have
  // jumped then.
  void RefreshZone();

  std::vector<std::string> FArguments;
  std::atomic<bool> FQuitRequested{false};
  mutable std::mutex FPortAttemptLock;
  std::optional<PosixPortAttempt> FPortAttempt;  // written by the reader, read by the main thread
  int FInstanceLock = -1;                        // held while this is the ordinary instance
  PosixTimeZone FZone;
  PosixLocalTime FLocalTime;
  PosixReaderWakeup FReaderWakeup;
};

}  // namespace orvitel
