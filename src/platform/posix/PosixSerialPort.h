#pragma once
// The serial port on POSIX systems: termios, raw 8N1, non-blocking reads, a
// wait in poll.

#include <cstdint>
#include <memory>
#include <string>

#include "seam/SerialPort.h"

namespace orvitel {

class PosixReaderWakeup;

// Maps the program's device path "\\.\com" + Port to a device: a Port that
// starts with "/" is the device itself, a number N is /dev/ttyS<N-1>. Anything
// else gives an empty path, which never opens.
std::string PosixDevicePath(const std::string& portName);

// What the user is told of one attempt to open the receiver's port.
struct PosixPortAttempt {
  std::string Device;         // the device tried; empty when the name maps to none
  int32_t BaudRate = 0;       // as asked: -2 leaves the line settings alone
  std::string Failure;        // why it did not open, in English; empty when it did
  bool FromSettings = false;  // the settings name no device or rate: trying again cannot help
  bool operator==(const PosixPortAttempt&) const = default;
};

struct PosixPortOpening {
  std::unique_ptr<ISerialPort> Port;  // nullptr: it did not open
  PosixPortAttempt Attempt;
};

// Opens the terminal device at PosixDevicePath(devicePath): raw 8N1 at the
// given rate, or its line settings untouched for -2. nullptr when it cannot be
// opened, is not a terminal, or the rate is not one the system supports.
// Its WaitForData ends on data or at the time-out only.
std::unique_ptr<ISerialPort> OpenPosixSerialPort(const std::string& devicePath, int32_t baudRate);

// The same port, whose WaitForData also ends on what ends the reader's wait
// (nullptr: nothing does).
std::unique_ptr<ISerialPort> OpenWakeablePosixSerialPort(const std::string& devicePath,
                                                         int32_t baudRate,
                                                         PosixReaderWakeup* wakeup);

// The same opening, saying why a port did not open.
PosixPortOpening OpenPosixSerialPortSaying(const std::string& devicePath, int32_t baudRate,
                                           PosixReaderWakeup* wakeup);

}  // namespace orvitel
