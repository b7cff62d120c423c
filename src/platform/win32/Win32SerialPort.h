#pragma once
// The serial port on Windows: CreateFileA for overlapped I/O, a DCB for 8N1,
// time-outs that make a read wait for a first byte and end at the next gap.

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
// `wake` is set (nullptr: nothing else ends it). `readDone`, a manual-reset
// event the caller keeps, is the one its reads signal, so that a port
// reopened every 2 s need not make and free an event each time; it may
// serve one port at a time (nullptr: the port makes its own).
std::unique_ptr<ISerialPort> OpenWakeableWin32SerialPort(const std::string& devicePath,
                                                         int32_t baudRate, HANDLE wake,
                                                         HANDLE readDone = nullptr);

// The settings a port is opened with: 8 data bits, no parity, one stop bit
// at the rate, no flow control, DTR and RTS on, reads failing after a line
// error until it is acknowledged; the rest as the port had them.
DCB LineSettings(const DCB& current, DWORD baudRate);

// The calls an open port makes on its handle: the system's, or a driver a
// test plays where Wine has none (line errors never happen on a pty).
struct CommCalls {
  BOOL(WINAPI* Read)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED) = ::ReadFile;
  BOOL(WINAPI* Result)(HANDLE, LPOVERLAPPED, LPDWORD, BOOL) = ::GetOverlappedResult;
  BOOL(WINAPI* ClearErrors)(HANDLE, LPDWORD, LPCOMSTAT) = ::ClearCommError;
  BOOL(WINAPI* Cancel)(HANDLE, LPOVERLAPPED) = ::CancelIoEx;
  BOOL(WINAPI* Close)(HANDLE) = ::CloseHandle;
};

// A port over a handle already open and configured, which it owns from now
// on. sizeByQueue: each read asks for what is queued (time-outs that may make
// a read wait for its whole length); else for a buffer's worth (time-outs
// that end a read by themselves once bytes came).
std::unique_ptr<ISerialPort> MakeWin32SerialPort(HANDLE handle, bool sizeByQueue, HANDLE wake,
                                                 const CommCalls& calls, HANDLE readDone = nullptr);

}  // namespace orvitel
