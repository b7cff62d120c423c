#pragma once
// The platform seam over the real Win32 API. The main window is created by
// the shell and handed in with SetMainWindow before the form is created.

#include <windows.h>

#include "seam/FormPlatform.h"
#include "seam/ReaderPlatform.h"

namespace orvitel {

// Set to a non-empty value, the error box is replaced by a line on standard
// error, so that unattended runs (tests) never wait for a click.
inline constexpr char kNoErrorBoxVariable[] = "ORVITEL_NO_ERROR_BOX";

class Win32Platform : public IReaderPlatform, public IFormPlatform {
 public:
  Win32Platform();
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  void SetMainWindow(HWND window) { FMainWindow = window; }

  TDateTime Now() override;
  uint32_t GetTickCount() override;
  TimeZoneBiases GetTimeZoneBiases() override;
  bool SetSystemTime(const SystemTimeFields& utc) override;
  void Sleep(uint32_t milliseconds) override;
  void WakeReader() override;
  void WaitForWake(uint32_t timeoutMs) override;

  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                              int32_t baudRate) override;

  WindowHandle MainWindow() override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  bool SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                    const std::string& payload) override;
  void PostQuitMessage(int32_t exitCode) override;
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

 private:
  HWND FMainWindow = nullptr;
  // The zone as last read, and when (main thread only, as the form's calls are).
  TimeZoneBiases FZone;
  DWORD FZoneReadAt = 0;
  bool FZoneRead = false;
  HANDLE FInstanceMutex = nullptr;  // held while this is the ordinary instance
  // Auto-reset: set by WakeReader, taken by the reader's wait it ends.
  HANDLE FReaderWake = nullptr;
  // Manual-reset: signalled by the reader's port reads, one port after another.
  HANDLE FReadDone = nullptr;
};

}  // namespace orvitel
