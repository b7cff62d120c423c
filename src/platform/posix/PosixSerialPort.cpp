// Reads never block: the device is opened non-blocking whatever its own
// settings say, also when the line settings are left alone (-2). The reader
// waits in poll instead, together with what else may end its wait.

#include "platform/posix/PosixSerialPort.h"

#include <fcntl.h>
#include <locale.h>
#include <poll.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <optional>

#include "platform/posix/PosixReaderWakeup.h"

namespace orvitel {
namespace {

constexpr std::size_t kMaxPortDigits = 9;

std::optional<speed_t> SpeedFor(int32_t baudRate) {
  struct Rate {
    int32_t Baud;
    speed_t Speed;
  };
  static constexpr Rate kRates[] = {
      {50, B50},         {75, B75},         {110, B110},       {134, B134},     {150, B150},
      {200, B200},       {300, B300},       {600, B600},       {1200, B1200},   {1800, B1800},
      {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200}, {38400, B38400},
      {57600, B57600},   {115200, B115200}, {230400, B230400},
#ifdef B460800
      {460800, B460800},
#endif
#ifdef B921600
      {921600, B921600},
#endif
  };
  for (const Rate& r : kRates)
    if (r.Baud == baudRate) return r.Speed;
  return std::nullopt;
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// What is after the "\\.\com" prefix: the Port setting as written.
std::string PortValue(const std::string& portName) {
  return StartsWithNoCase(portName, kComPortPrefix) ? portName.substr(kComPortPrefix.size())
                                                    : portName;
}

// In English whatever the user's locale: the terminal lines are English.
std::string ErrorText(int error) {
  static const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  if (english == static_cast<locale_t>(0)) return "error " + std::to_string(error);
  return strerror_l(error, english);
}

// The system's words, and what usually lies behind them for a serial port.
std::string OpenErrorText(int error) {
  std::string text = ErrorText(error);
  if (error == EACCES) text += " (is the user in the device's group, often dialout?)";
  if (error == EBUSY) text += " (another program has it open)";
  return text;
}

bool Configure(int fd, speed_t speed) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t.c_cflag |= CS8 | CLOCAL | CREAD;
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

class PosixSerialPort : public ISerialPort {
 public:
  PosixSerialPort(int fd, PosixReaderWakeup* wakeup) : FFd(fd), FWakeup(wakeup) {}
  ~PosixSerialPort() override {
    if (FWakeup) FWakeup->Forget(FFd);
    ioctl(FFd, TIOCNXCL);
    close(FFd);
  }
  uint32_t Read(char* buffer, uint32_t size) override {
    const ssize_t n = read(FFd, buffer, size);
    // Nothing waiting, an interrupted call, or a device that went away all
    // look like silence; the reader reopens after a while.
    return n > 0 ? static_cast<uint32_t>(n) : 0;
  }
  // A hung-up line stays readable: the wait returns at once and the reader's
  // pause between empty passes keeps that from spinning until it reopens.
  void WaitForData(uint32_t timeoutMs) override {
    if (FWakeup) {
      FWakeup->Wait(FFd, timeoutMs);
      return;
    }
    struct pollfd port = {FFd, POLLIN, 0};
    poll(&port, 1, timeoutMs > INT32_MAX ? -1 : static_cast<int>(timeoutMs));
  }

 private:
  int FFd;
  PosixReaderWakeup* FWakeup;
};

}  // namespace

std::string PosixDevicePath(const std::string& portName) {
  const std::string port = PortValue(portName);
  if (!port.empty() && port[0] == '/') return port;
  if (port.empty() || port.size() > kMaxPortDigits) return {};
  for (char c : port)
    if (c < '0' || c > '9') return {};
  const long number = std::stol(port);
  if (number < 1) return {};
  return "/dev/ttyS" + std::to_string(number - 1);
}

std::unique_ptr<ISerialPort> OpenPosixSerialPort(const std::string& devicePath, int32_t baudRate) {
  return OpenWakeablePosixSerialPort(devicePath, baudRate, nullptr);
}

std::unique_ptr<ISerialPort> OpenWakeablePosixSerialPort(const std::string& devicePath,
                                                         int32_t baudRate,
                                                         PosixReaderWakeup* wakeup) {
  return OpenPosixSerialPortSaying(devicePath, baudRate, wakeup).Port;
}

PosixPortOpening OpenPosixSerialPortSaying(const std::string& devicePath, int32_t baudRate,
                                           PosixReaderWakeup* wakeup) {
  PosixPortOpening opening;
  const std::string& path = opening.Attempt.Device = PosixDevicePath(devicePath);
  opening.Attempt.BaudRate = baudRate;
  const auto refused = [&opening](std::string why, bool fromSettings = false) {
    opening.Port.reset();
    opening.Attempt.Failure = std::move(why);
    opening.Attempt.FromSettings = fromSettings;
    return std::move(opening);
  };
  if (path.empty())
    return refused("Port=" + PortValue(devicePath) +
                       " names no device: give a path starting with / or a number N for "
                       "/dev/ttyS<N-1>",
                   true);
  std::optional<speed_t> speed;
  if (baudRate != kKeepLineSettings) {
    speed = SpeedFor(baudRate);
    if (!speed)
      return refused("Speed=" + std::to_string(baudRate) + " is not a baud rate this system knows",
                     true);
  }
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refused(OpenErrorText(errno));
  opening.Port = std::make_unique<PosixSerialPort>(fd, wakeup);
  if (!isatty(fd)) return refused("not a terminal device, so not a serial port");
  // Exclusive, as the Windows build opens its port.
  ioctl(fd, TIOCEXCL);
  if (speed && !Configure(fd, *speed))
    return refused("its line settings cannot be set: " + ErrorText(errno));
  return opening;
}

}  // namespace orvitel
