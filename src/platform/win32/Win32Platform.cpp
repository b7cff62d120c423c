#include "platform/win32/Win32Platform.h"

#include <shellapi.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/CommandLine.h"
#include "platform/win32/InstanceName.h"
#include "platform/win32/TrayImages.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/Win32Regional.h"
#include "platform/win32/Win32SerialPort.h"

namespace orvitel {

namespace {
constexpr wchar_t kErrorBoxTitle[] = L"Orvitel";
constexpr size_t kLongestPath = 32768;  // the longest path Windows knows
// Long enough for a busy peer, short enough that a hung one cannot hold up
// the 100 ms cycle for long.
constexpr UINT kCopyDataTimeoutMs = 300;
// Half the timers' 100 ms: the two timers of one tick share a reading.
constexpr DWORD kZoneReuseMs = 50;
}  // namespace

Win32Platform::Win32Platform()
    : FReaderWake(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
      FReadDone(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

Win32Platform::~Win32Platform() {
  if (FInstanceMutex != nullptr) CloseHandle(FInstanceMutex);
  if (FReaderWake) CloseHandle(FReaderWake);
  if (FReadDone) CloseHandle(FReadDone);
}

TDateTime Win32Platform::Now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  TDateTime date = 0;
  TDateTime time = 0;
  TryEncodeDate(local.wYear, local.wMonth, local.wDay, date);
  TryEncodeTime(local.wHour, local.wMinute, local.wSecond, local.wMilliseconds, time);
  return date + time;
}

uint32_t Win32Platform::GetTickCount() { return ::GetTickCount(); }

// Both 100 ms timers ask in the same moment of every tick, and under Wine
// each call looks at the zone files: an answer read less than half a tick
// ago is given again, so each tick reads the zone once and every tick anew.
TimeZoneBiases Win32Platform::GetTimeZoneBiases() {
  const DWORD now = ::GetTickCount();
  if (FZoneRead && now - FZoneReadAt < kZoneReuseMs) return FZone;
  TIME_ZONE_INFORMATION zone{};
  const DWORD inEffect = GetTimeZoneInformation(&zone);
  TimeZoneBiases biases;
  biases.Bias = zone.Bias;
  biases.StandardBias = zone.StandardBias;
  biases.DaylightBias = zone.DaylightBias;
  if (inEffect == TIME_ZONE_ID_DAYLIGHT) biases.InEffect = ZoneTime::Daylight;
  if (inEffect == TIME_ZONE_ID_STANDARD) biases.InEffect = ZoneTime::Standard;
  FZone = biases;
  FZoneReadAt = now;
  FZoneRead = true;
  return biases;
}

bool Win32Platform::SetSystemTime(const SystemTimeFields& utc) {
  SYSTEMTIME time{};
  time.wYear = utc.wYear;
  time.wMonth = utc.wMonth;
  time.wDayOfWeek = utc.wDayOfWeek;
  time.wDay = utc.wDay;
  time.wHour = utc.wHour;
  time.wMinute = utc.wMinute;
  time.wSecond = utc.wSecond;
  time.wMilliseconds = utc.wMilliseconds;
  return ::SetSystemTime(&time) != FALSE;
}

void Win32Platform::Sleep(uint32_t milliseconds) { ::Sleep(milliseconds); }

void Win32Platform::WakeReader() {
  if (FReaderWake) SetEvent(FReaderWake);
}

// Without the event it returns at once; the reader then pauses 10 ms a pass.
void Win32Platform::WaitForWake(uint32_t timeoutMs) {
  if (FReaderWake) WaitForSingleObject(FReaderWake, timeoutMs);
}

std::unique_ptr<ISerialPort> Win32Platform::OpenSerialPort(const std::string& devicePath,
                                                           int32_t baudRate) {
  // One port at a time is open: the reader closes one before the next.
  return OpenWakeableWin32SerialPort(devicePath, baudRate, FReaderWake, FReadDone);
}

WindowHandle Win32Platform::MainWindow() { return reinterpret_cast<WindowHandle>(FMainWindow); }

WindowHandle Win32Platform::FindWindowByTitle(const std::string& title) {
  return reinterpret_cast<WindowHandle>(FindWindowA(nullptr, title.c_str()));
}

bool Win32Platform::SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                                 const std::string& payload) {
  if (target == 0) return false;
  // A copy of our own: its zero terminator follows the counted bytes, and a
  // receiver in this process gets a pointer it may not scribble into ours.
  std::string bytes(payload);
  COPYDATASTRUCT data{};
  data.dwData = kind;
  data.cbData = static_cast<DWORD>(bytes.size() > ULONG_MAX ? ULONG_MAX : bytes.size());
  data.lpData = bytes.data();
  // A capture window that stops handling messages must not stop recording:
  // the wait is bounded, and a target Windows already sees as hung is not
  // waited for at all. Messages sent to us meanwhile are still handled.
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(reinterpret_cast<HWND>(target), WM_COPYDATA,
                             static_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kCopyDataTimeoutMs, &result) != 0;
}

void Win32Platform::PostQuitMessage(int32_t exitCode) { ::PostQuitMessage(exitCode); }

bool Win32Platform::ClaimInstance(const std::string& settingsPath) {
  if (FInstanceMutex != nullptr) return true;
  HANDLE mutex = CreateMutexA(nullptr, FALSE, InstanceMutexName(settingsPath).c_str());
  if (mutex == nullptr) {
    // Refused access: an elevated instance made it. Any other failure leaves
    // nothing to tell by, and the program runs as it did before.
    return GetLastError() != ERROR_ACCESS_DENIED;
  }
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  FInstanceMutex = mutex;
  return true;
}

uint32_t Win32Platform::RegisterMessageName(const std::string& name) {
  return RegisterWindowMessageA(name.c_str());
}

void Win32Platform::ShowErrorMessage(const std::string& message) {
  const char* noBox = std::getenv(kNoErrorBoxVariable);
  if (noBox != nullptr && *noBox != '\0') {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    return;
  }
  MessageBoxW(nullptr, WideFromCp1251(message).c_str(), kErrorBoxTitle,
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void Win32Platform::ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) {
  NOTIFYICONDATAA data{};
  // Zero asks for the first version of the record, whose size depends on the
  // architecture (pointer-sized window and icon handles).
  data.cbSize = request.cbSize != 0 ? request.cbSize : NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = reinterpret_cast<HWND>(request.hWnd);
  data.uID = request.uID;
  data.uFlags = request.uFlags;
  data.uCallbackMessage = request.uCallbackMessage;
  static_assert(sizeof(request.szTip) <= sizeof(data.szTip));
  std::memcpy(data.szTip, request.szTip, sizeof(request.szTip));
  HICON icon = nullptr;
  if (action != TrayAction::Delete && (request.uFlags & NIF_ICON) != 0) {
    icon = MakeTrayIcon(request.ImageIndex);
    data.hIcon = icon;
  }
  DWORD message = NIM_ADD;
  if (action == TrayAction::Modify) message = NIM_MODIFY;
  if (action == TrayAction::Delete) message = NIM_DELETE;
  Shell_NotifyIconA(message, &data);
  if (icon != nullptr) DestroyIcon(icon);  // the shell keeps its own copy
}

void Win32Platform::ShellOpen(const std::string& path) {
  ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::string Win32Platform::ExecutablePath() {
  std::string path(MAX_PATH, '\0');
  while (path.size() <= kLongestPath) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);  // cut off: try a larger buffer
  }
  return std::string();
}

std::string Win32Platform::CurrentDirectory() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return std::string();
  std::string directory(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, directory.data());
  directory.resize(length < needed ? length : 0);
  return directory;
}

std::vector<std::string> Win32Platform::Arguments() {
  std::vector<std::string> arguments = SplitCommandLine(GetCommandLineA());
  // The line's first word is however the program was started; the full path
  // is what the program reports.
  if (arguments.empty()) arguments.emplace_back();
  arguments[0] = ExecutablePath();
  return arguments;
}

RegionalSettings Win32Platform::Regional() { return Win32RegionalSettings(); }

std::string Win32Platform::ReadProfileString(const std::string& fileName,
                                             const std::string& section, const std::string& key,
                                             const std::string& defaultValue) {
  return Win32ReadProfileString(fileName, section, key, defaultValue);
}

}  // namespace orvitel
