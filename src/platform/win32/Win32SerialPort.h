#pragma once
// The serial port on Windows: CreateFileA, a DCB for 8N1, time-outs that make
// every read return at once.

#include <cstdint>
#include <memory>
#include <string>

#include "seam/SerialPort.h"

namespace orvitel {

// nullptr when CreateFileA or SetCommState fails. With -2 the port keeps its
// line settings and its time-outs.
std::unique_ptr<ISerialPort> OpenWin32SerialPort(const std::string& devicePath, int32_t baudRate);

}  // namespace orvitel
