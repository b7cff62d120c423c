#pragma once
// Just enough of a platform to run the framing and the parser over a file:
// the tick count is whatever the decoder sets; nothing else is ever asked.

#include "platform/Platform.h"

namespace orvitel {

class ReplayPlatform : public IPlatform {
 public:
  uint32_t Tick = 0;

  TDateTime Now() override { return 0; }
  uint32_t GetTickCount() override { return Tick; }
  TimeZoneBiases GetTimeZoneBiases() override { return {}; }
  bool SetSystemTime(const SystemTimeFields&) override { return false; }
  void Sleep(uint32_t) override {}
  std::unique_ptr<ISerialPort> OpenSerialPort(const std::string&, int32_t) override {
    return nullptr;
  }
  WindowHandle MainWindow() override { return 0; }
  WindowHandle FindWindowByTitle(const std::string&) override { return 0; }
  void SendCopyData(WindowHandle, WindowHandle, uintptr_t, const std::string&) override {}
  void PostQuitMessage(int32_t) override {}
  uint32_t RegisterWindowMessage(const std::string&) override { return 0; }
  void ShowErrorMessage(const std::string&) override {}
  void ShellNotifyIcon(TrayAction, const TrayIconRequest&) override {}
  void ShellOpen(const std::string&) override {}
  std::string ExecutablePath() override { return {}; }
  std::string CurrentDirectory() override { return {}; }
  std::vector<std::string> Arguments() override { return {}; }
  RegionalSettings Regional() override { return {}; }
  std::string ReadProfileString(const std::string&, const std::string&, const std::string&,
                                const std::string& defaultValue) override {
    return defaultValue;
  }
};

}  // namespace orvitel
