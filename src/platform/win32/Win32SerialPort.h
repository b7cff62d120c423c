#pragma once
// The serial port on Windows: CreateFileA for overlapped I/O, a DCB for 8N1,
// time-outs that make a read return as soon as any byte is there.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "seam/SerialPort.h"

namespace orvitel {

// nullptr when CreateFileA or SetCommState fails. With -2 the port keeps its
// line settings and its time-outs. Its WaitForData ends on data or at the
// time-out only.
std::unique_ptr<ISerialPort> OpenWin32SerialPort(const std::string& devicePath, int32_t baudRate);

// The same port, whose WaitForData also ends when the auto-reset event
// `wake` is set (nullptr: nothing else ends it).
std::unique_ptr<ISerialPort> OpenWakeableWin32SerialPort(const std::string& devicePath,
                                                         int32_t baudRate, HANDLE wake);

}  // namespace orvitel
