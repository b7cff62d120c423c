// The port is opened for overlapped I/O: one read at a time is under way,
// and the reader waits for it, or for its wake-up event, in the kernel. The
// time-outs set here (a 1 ms gap between bytes, no total) make a read wait
// for the first byte and end at the first gap after it, on Windows and under
// Wine alike, so a burst of sentences costs one read. With -2 the port's own
// time-outs stay in force and may hold a read until its whole length has
// come: each read then asks for what is queued, or for one byte when nothing
// is. Either way a read that nothing completes is cancelled when the reader
// is woken or closes the port, so a stop request is noticed at once.
//
// Line errors (framing, parity, overrun, break) are acknowledged before every
// read. With fAbortOnError the driver fails every read after one until it is
// acknowledged: left alone, one glitch on a good line (a receiver plugged in
// mid-byte) would cost the 2 s of silence before a reopen, and a wrong baud
// rate would read as no data at all. Acknowledged, the glitch costs the bytes
// of one read, and a wrong baud rate delivers the garbage it is, which the
// framing reports as bad data, as on Linux.

#include "platform/win32/Win32SerialPort.h"

#include <windows.h>

#include <cstring>

namespace orvitel {
namespace {

// A read ends when no byte follows the last one for this long; at 4800 baud
// bytes of one burst come 2 ms apart on a wire, but drivers hand them on in
// blocks, which is what a read then returns.
constexpr DWORD kByteGapMs = 1;
constexpr DWORD kReadSize = 256;

// A handle of a port that went away may fail to close; it is gone either way.
void CloseQuietly(HANDLE handle, const CommCalls& calls = {}) { calls.Close(handle); }

bool ReadsReturnAtOnce(HANDLE handle) {
  COMMTIMEOUTS t{};
  if (!GetCommTimeouts(handle, &t)) return false;
  return t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 &&
         t.ReadTotalTimeoutConstant == 0;
}

class Win32SerialPort : public ISerialPort {
 public:
  Win32SerialPort(HANDLE handle, bool sizeByQueue, HANDLE wake, HANDLE done, const CommCalls& calls)
      : FHandle(handle),
        FSizeByQueue(sizeByQueue),
        FWake(wake),
        FCalls(calls),
        FOwnsDone(done == nullptr),
        FDone(done != nullptr ? done : CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
  ~Win32SerialPort() override {
    if (FUnderWay) {
      FCalls.Cancel(FHandle, &FOverlapped);
      DWORD ignored = 0;
      // The read must be over before its buffer goes, and before a port
      // opened next may share its event.
      FCalls.Result(FHandle, &FOverlapped, &ignored, TRUE);
    }
    CloseQuietly(FHandle, FCalls);
    if (FOwnsDone && FDone) CloseHandle(FDone);
  }

  uint32_t Read(char* buffer, uint32_t size) override {
    if (FTaken == FHave) {
      if (!FUnderWay) Start();
      if (FUnderWay && !Finish(FALSE)) return 0;
    }
    const DWORD count = FHave - FTaken < size ? FHave - FTaken : size;
    std::memcpy(buffer, FData + FTaken, count);
    FTaken += count;
    return count;
  }

  void WaitForData(uint32_t timeoutMs) override {
    if (FTaken < FHave) return;
    if (!FUnderWay) Start();
    if (!FUnderWay) return;  // done at once, or failed
    const HANDLE events[2] = {FDone, FWake};
    WaitForMultipleObjects(FWake ? 2 : 1, events, FALSE, timeoutMs);
  }

 private:
  void Start() {
    DWORD errors = 0;
    COMSTAT status{};
    const bool known = FCalls.ClearErrors(FHandle, &errors, &status);
    DWORD length = kReadSize;
    if (FSizeByQueue) {
      length = known ? status.cbInQue : 0;
      if (length == 0) length = 1;
      if (length > kReadSize) length = kReadSize;
    }
    FHave = FTaken = 0;
    FOverlapped = OVERLAPPED{};
    FOverlapped.hEvent = FDone;
    // A read that fails at once delivers nothing, like one that found nothing.
    if (FCalls.Read(FHandle, FData, length, nullptr, &FOverlapped) ||
        GetLastError() == ERROR_IO_PENDING) {
      FUnderWay = true;
      Finish(FALSE);
    }
  }

  // Takes the result of the read under way; false while it is not done.
  bool Finish(BOOL wait) {
    DWORD count = 0;
    if (!FCalls.Result(FHandle, &FOverlapped, &count, wait)) {
      if (GetLastError() == ERROR_IO_INCOMPLETE) return false;
      count = 0;
    }
    FUnderWay = false;
    FHave = count;
    return true;
  }

  HANDLE FHandle;
  bool FSizeByQueue;
  HANDLE FWake;
  CommCalls FCalls;
  bool FOwnsDone;
  HANDLE FDone;  // manual-reset; each read resets it as it starts
  OVERLAPPED FOverlapped{};
  bool FUnderWay = false;
  char FData[kReadSize];
  DWORD FHave = 0;   // bytes the last read delivered
  DWORD FTaken = 0;  // of which Read has handed out
};

}  // namespace

DCB LineSettings(const DCB& current, DWORD baudRate) {
  DCB dcb = current;
  dcb.BaudRate = baudRate;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  // No flow control of any kind: a receiver only talks.
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = TRUE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  // Reads fail after a line error until it is acknowledged (see the top).
  dcb.fAbortOnError = TRUE;
  dcb.fDummy2 = 0;
  return dcb;
}

std::unique_ptr<ISerialPort> MakeWin32SerialPort(HANDLE handle, bool sizeByQueue, HANDLE wake,
                                                 const CommCalls& calls, HANDLE readDone) {
  return std::make_unique<Win32SerialPort>(handle, sizeByQueue, wake, readDone, calls);
}

std::unique_ptr<ISerialPort> OpenWin32SerialPort(const std::string& devicePath, int32_t baudRate) {
  return OpenWakeableWin32SerialPort(devicePath, baudRate, nullptr);
}

std::unique_ptr<ISerialPort> OpenWakeableWin32SerialPort(const std::string& devicePath,
                                                         int32_t baudRate, HANDLE wake,
                                                         HANDLE readDone) {
  // A negative rate cannot be a baud rate: the port counts as not configurable.
  if (baudRate < 0 && baudRate != kKeepLineSettings) return nullptr;
  HANDLE handle = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (baudRate == kKeepLineSettings) {
    return MakeWin32SerialPort(handle, !ReadsReturnAtOnce(handle), wake, CommCalls{}, readDone);
  }

  DCB current{};
  current.DCBlength = sizeof current;
  GetCommState(handle, &current);
  DCB dcb = LineSettings(current, static_cast<DWORD>(baudRate));
  if (!SetCommState(handle, &dcb)) {
    CloseQuietly(handle);
    return nullptr;
  }
  // No total time-out: a read waits for its first byte as long as it takes,
  // then ends at a gap. A silent port thus costs no read at all.
  COMMTIMEOUTS timeouts{};
  GetCommTimeouts(handle, &timeouts);
  timeouts.ReadIntervalTimeout = kByteGapMs;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  SetCommTimeouts(handle, &timeouts);
  return MakeWin32SerialPort(handle, false, wake, CommCalls{}, readDone);
}

}  // namespace orvitel
