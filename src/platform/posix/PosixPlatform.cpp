#include "platform/posix/PosixPlatform.h"

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/Cp1251.h"
#include "core/IniText.h"
#include "platform/posix/PosixRegional.h"

extern char** environ;

namespace orvitel {

PosixPlatform::PosixPlatform(std::vector<std::string> arguments)
    : FArguments(std::move(arguments)) {
  if (FArguments.empty()) FArguments.emplace_back();
  FArguments[0] = ExecutablePath();
}

PosixPlatform::~PosixPlatform() {
  if (FInstanceLock >= 0) close(FInstanceLock);
}

void PosixPlatform::RefreshZone() {
  if (!FZone.Refresh()) return;
  FLocalTime.Forget();
  FReaderWakeup.ZoneChanged();
}

TDateTime PosixPlatform::Now() {
  struct timespec ts {};
  clock_gettime(CLOCK_REALTIME, &ts);
  RefreshZone();
  const struct tm local = FLocalTime.At(ts.tv_sec);
  // The reader asks twice for every burst of bytes; the day rarely changes.
  thread_local struct {
    int Year = -1, Month = 0, Day = 0;
    TDateTime Date = 0;
  } day;
  if (local.tm_year != day.Year || local.tm_mon != day.Month || local.tm_mday != day.Day) {
    day.Date = 0;
    TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, day.Date);
    day.Year = local.tm_year;
    day.Month = local.tm_mon;
    day.Day = local.tm_mday;
  }
  const TDateTime date = day.Date;
  TDateTime time = 0;
  // A leap second shows as :59, as the Windows clock never has :60.
  TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                static_cast<int>(ts.tv_nsec / 1000000), time);
  return date + time;
}

uint32_t PosixPlatform::GetTickCount() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

TimeZoneBiases PosixPlatform::GetTimeZoneBiases() {
  RefreshZone();
  return FZone.Biases(time(nullptr));
}

bool PosixPlatform::SetSystemTime(const SystemTimeFields& utc) {
  TDateTime date = 0;
  TDateTime time = 0;
  if (!TryEncodeDate(utc.wYear, utc.wMonth, utc.wDay, date) ||
      !TryEncodeTime(utc.wHour, utc.wMinute, utc.wSecond, utc.wMilliseconds, time))
    return false;
  // Seconds from 1970-01-01 (day 25569 of TDateTime).
  const int64_t ms = DateTimeToMilliseconds(date + time) - 25569LL * kMsPerDay;
  struct timespec ts {};
  ts.tv_sec = static_cast<time_t>(ms / 1000);
  ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  return clock_settime(CLOCK_REALTIME, &ts) == 0;
}

void PosixPlatform::Sleep(uint32_t milliseconds) {
  struct timespec ts {};
  ts.tv_sec = milliseconds / 1000;
  ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000;
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void PosixPlatform::WakeReader() { FReaderWakeup.Wake(); }

void PosixPlatform::WaitForWake(uint32_t timeoutMs) { FReaderWakeup.Wait(-1, timeoutMs); }

std::unique_ptr<ISerialPort> PosixPlatform::OpenSerialPort(const std::string& devicePath,
                                                           int32_t baudRate) {
  PosixPortOpening opening = OpenPosixSerialPortSaying(devicePath, baudRate, &FReaderWakeup);
  const std::lock_guard<std::mutex> guard(FPortAttemptLock);
  FPortAttempt = std::move(opening.Attempt);
  return std::move(opening.Port);
}

std::optional<PosixPortAttempt> PosixPlatform::LastPortAttempt() const {
  const std::lock_guard<std::mutex> guard(FPortAttemptLock);
  return FPortAttempt;
}

std::string PosixPlatform::PortDeviceName(const std::string& portName) {
  const std::string device = PosixDevicePath(portName);
  return device.empty() ? portName : device;
}

WindowHandle PosixPlatform::MainWindow() { return 0; }

WindowHandle PosixPlatform::FindWindowByTitle(const std::string&) { return 0; }

bool PosixPlatform::SendCopyData(WindowHandle, WindowHandle, uintptr_t, const std::string&) {
  return false;
}

void PosixPlatform::PostQuitMessage(int32_t) { FQuitRequested = true; }

// The lock goes with the process, however it ends. The file stays: removing
// it could let a third start lock a new file while the second holds the old.
// Where no lock file can be made, the program runs as it did before.
bool PosixPlatform::ClaimInstance(const std::string& settingsPath) {
  if (FInstanceLock >= 0) return true;
  const std::string lockPath = settingsPath + ".lock";
  const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    close(fd);
    return !held;
  }
  FInstanceLock = fd;
  return true;
}

uint32_t PosixPlatform::RegisterMessageName(const std::string&) {
  // Registered ids live in 0xC000..0xFFFF; nothing ever sends this one here.
  return 0xC000;
}

void PosixPlatform::ShowErrorMessage(const std::string& message) {
  std::cerr << Utf8FromCp1251(message) << std::endl;
}

void PosixPlatform::ShellNotifyIcon(TrayAction, const TrayIconRequest&) {}

// The desktop's opener, started directly: the path is one argument and no
// shell ever reads it. A leading '-' would read as an option, so such a
// relative path is given as "./-...".
void PosixPlatform::ShellOpen(const std::string& path) {
  std::string target = path;
  if (!target.empty() && target[0] == '-') target = "./" + target;
  char program[] = "xdg-open";
  char* argv[] = {program, target.data(), nullptr};
  pid_t pid = 0;
  // Not waited for: the viewer may run long after we have quit.
  posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
}

std::string PosixPlatform::ExecutablePath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return FArguments.empty() ? std::string() : FArguments[0];
  return std::string(buffer, static_cast<size_t>(n));
}

std::string PosixPlatform::CurrentDirectory() {
  char buffer[4096];
  if (getcwd(buffer, sizeof(buffer)) == nullptr) return std::string();
  return buffer;
}

std::vector<std::string> PosixPlatform::Arguments() { return FArguments; }

RegionalSettings PosixPlatform::Regional() { return PosixRegionalSettings(); }

std::string PosixPlatform::ReadProfileString(const std::string& fileName,
                                             const std::string& section, const std::string& key,
                                             const std::string& defaultValue) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return defaultValue;
  std::ostringstream text;
  text << in.rdbuf();
  return ProfileStringFromText(text.str(), section, key, defaultValue);
}

}  // namespace orvitel
