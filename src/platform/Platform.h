#pragma once
// The one seam between the program's logic and the operating system. The
// logic never calls the OS itself: the Win32 build, the POSIX build and the
// tests' fake each implement this interface.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"

namespace orvitel {

// Minutes, as GetTimeZoneInformation reports them: UTC = local time + Bias.
struct TimeZoneBiases {
  int32_t Bias = 0;
  int32_t DaylightBias = 0;
};

// The fields of a Win32 SYSTEMTIME, in UTC.
struct SystemTimeFields {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// An open serial port. Closing happens in the destructor and never throws.
class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  // Returns at once with the bytes already received (0 when none, or when the
  // read failed). May throw: the reader treats that as a broken port.
  virtual uint32_t Read(char* buffer, uint32_t size) = 0;
};

using WindowHandle = uintptr_t;

enum class TrayAction { Add, Modify, Delete };

// The version-1 notification record as the program fills it. The image is
// given by index; the shell implementation turns it into an icon.
struct TrayIconRequest {
  uint32_t cbSize = 0;
  WindowHandle hWnd = 0;
  uint32_t uID = 0;
  uint32_t uFlags = 0;
  uint32_t uCallbackMessage = 0;
  int32_t ImageIndex = 0;
  char szTip[64] = {};
};

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // Time.
  virtual TDateTime Now() = 0;  // local wall clock
  virtual uint32_t GetTickCount() = 0;
  virtual TimeZoneBiases GetTimeZoneBiases() = 0;
  virtual bool SetSystemTime(const SystemTimeFields& utc) = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;

  // Serial. Opens and configures the port (baud rate -2 leaves its line
  // settings alone); nullptr when it cannot be opened or configured.
  virtual std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                                      int32_t baudRate) = 0;

  // Windows and messages.
  virtual WindowHandle MainWindow() = 0;
  virtual WindowHandle FindWindowByTitle(const std::string& title) = 0;
  // Synchronous: returns after the target has handled the message. Messages
  // sent to our own window meanwhile are handled before it returns.
  virtual void SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                            const std::string& payload) = 0;
  virtual void PostQuitMessage(int32_t exitCode) = 0;
  virtual uint32_t RegisterWindowMessage(const std::string& name) = 0;
  virtual void ShowErrorMessage(const std::string& message) = 0;

  // Shell.
  virtual void ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) = 0;
  virtual void ShellOpen(const std::string& path) = 0;

  // Environment.
  virtual std::string ExecutablePath() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual std::vector<std::string> Arguments() = 0;  // [0] is the executable's full path
  virtual RegionalSettings Regional() = 0;
  // The private-profile read of an INI value (at most 2047 characters).
  virtual std::string ReadProfileString(const std::string& fileName, const std::string& section,
                                        const std::string& key,
                                        const std::string& defaultValue) = 0;
};

}  // namespace orvitel
