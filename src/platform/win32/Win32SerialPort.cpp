// With the time-outs set here a one-byte ReadFile returns at once with what
// has arrived. With -2 the port's own time-outs stay in force and could make
// ReadFile wait for data; there a read first asks how many bytes are queued
// and reads only when there is one, so the reader never blocks and a stop
// request is noticed at once.

#include "platform/win32/Win32SerialPort.h"

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace orvitel {
namespace {

constexpr int32_t kKeepLineSettings = -2;
// fBinary, fDtrControl = DTR_CONTROL_ENABLE, fTXContinueOnXoff,
// fRtsControl = RTS_CONTROL_ENABLE, fAbortOnError; everything else clear.
constexpr DWORD kDcbFlags = 0x5091;

void CloseQuietly(HANDLE handle) {
  // A handle of a port that went away may fail to close; it is gone either way.
  CloseHandle(handle);
}

bool ReadsReturnAtOnce(HANDLE handle) {
  COMMTIMEOUTS t{};
  if (!GetCommTimeouts(handle, &t)) return false;
  return t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
         t.ReadTotalTimeoutConstant == 0;
}

class Win32SerialPort : public ISerialPort {
 public:
  Win32SerialPort(HANDLE handle, bool peekFirst) : FHandle(handle), FPeekFirst(peekFirst) {}
  ~Win32SerialPort() override { CloseQuietly(FHandle); }

  uint32_t Read(char* buffer, uint32_t size) override {
    if (FPeekFirst) {
      DWORD errors = 0;
      COMSTAT status{};
      if (!ClearCommError(FHandle, &errors, &status) || status.cbInQue == 0) return 0;
    }
    DWORD count = 0;
    // The result is not examined: a failed read delivers nothing.
    ReadFile(FHandle, buffer, size, &count, nullptr);
    return count;
  }

 private:
  HANDLE FHandle;
  bool FPeekFirst;
};

}  // namespace

std::unique_ptr<ISerialPort> OpenWin32SerialPort(const std::string& devicePath, int32_t baudRate) {
  // A negative rate cannot be a baud rate: the port counts as not configurable.
  if (baudRate < 0 && baudRate != kKeepLineSettings) return nullptr;
  HANDLE handle = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (baudRate == kKeepLineSettings) {
    return std::make_unique<Win32SerialPort>(handle, !ReadsReturnAtOnce(handle));
  }

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  GetCommState(handle, &dcb);
  dcb.BaudRate = static_cast<DWORD>(baudRate);
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  // The bit fields are written as the one 32-bit word that follows BaudRate.
  static_assert(offsetof(DCB, wReserved) == offsetof(DCB, BaudRate) + 2 * sizeof(DWORD));
  std::memcpy(reinterpret_cast<char*>(&dcb) + offsetof(DCB, BaudRate) + sizeof(DWORD), &kDcbFlags,
              sizeof kDcbFlags);
  if (!SetCommState(handle, &dcb)) {
    CloseQuietly(handle);
    return nullptr;
  }
  COMMTIMEOUTS timeouts{};
  GetCommTimeouts(handle, &timeouts);
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  SetCommTimeouts(handle, &timeouts);
  return std::make_unique<Win32SerialPort>(handle, false);
}

}  // namespace orvitel
