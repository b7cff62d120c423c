#pragma once
// What the form takes from the operating system: the clock and time zone,
// windows and messages, the tray, the shell and the environment. The logic
// never calls the OS itself: the Win32 build, the POSIX build and the tests'
// fake each implement this interface.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"

namespace orvitel {

// Which of the zone's biases applies now, as GetTimeZoneInformation answers:
// Unknown for a zone without daylight time.
enum class ZoneTime { Unknown, Standard, Daylight };

// Minutes, as GetTimeZoneInformation reports them: UTC = local time + Bias
// plus the bias of the time in effect.
struct TimeZoneBiases {
  int32_t Bias = 0;
  int32_t StandardBias = 0;
  int32_t DaylightBias = 0;
  ZoneTime InEffect = ZoneTime::Unknown;

  // UTC = local time + this, at this moment.
  int32_t BiasInEffect() const {
    if (InEffect == ZoneTime::Daylight) return Bias + DaylightBias;
    if (InEffect == ZoneTime::Standard) return Bias + StandardBias;
    return Bias;
  }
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

class IFormPlatform {
 public:
  virtual ~IFormPlatform() = default;

  // Time.
  virtual TDateTime Now() = 0;  // local wall clock
  virtual TimeZoneBiases GetTimeZoneBiases() = 0;
  virtual bool SetSystemTime(const SystemTimeFields& utc) = 0;

  // Windows and messages.
  virtual WindowHandle MainWindow() = 0;
  virtual WindowHandle FindWindowByTitle(const std::string& title) = 0;
  // Synchronous: returns after the target has handled the message, or
  // false once the send time-out has passed or the target is hung. Messages
  // sent to our own window meanwhile are handled before it returns.
  virtual bool SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                            const std::string& payload) = 0;
  virtual void PostQuitMessage(int32_t exitCode) = 0;
  // Claims the one ordinary instance that runs with this settings file, for
  // the rest of the process; false when another process holds it.
  virtual bool ClaimInstance(const std::string& settingsPath) = 0;
  // The session-wide number of a named window message.
  virtual uint32_t RegisterMessageName(const std::string& name) = 0;
  virtual void ShowErrorMessage(const std::string& message) = 0;

  // Shell.
  virtual void ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) = 0;
  virtual void ShellOpen(const std::string& path) = 0;

  // Environment.
  virtual std::string ExecutablePath() = 0;
  virtual std::string CurrentDirectory() = 0;
  virtual std::vector<std::string> Arguments() = 0;  // [0] is the executable's full path
  virtual RegionalSettings Regional() = 0;
  // The device a port name ("\\.\com" + Port) opens, as the log names it.
  // Windows opens the name itself; another system maps it to its own device.
  virtual std::string PortDeviceName(const std::string& portName) { return portName; }
  // The private-profile read of an INI value (at most 2047 characters).
  virtual std::string ReadProfileString(const std::string& fileName, const std::string& section,
                                        const std::string& key,
                                        const std::string& defaultValue) = 0;
};

}  // namespace orvitel
