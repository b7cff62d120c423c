// Line errors on the Windows serial port. A pty under Wine never has one, so
// the port runs here over a driver played by the test, which does what the
// system's documentation says of a port with fAbortOnError: a line error
// ends the read under way with an error, and every read after it fails at
// once until ClearCommError acknowledges the error.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/Win32SerialPort.h"

namespace orvitel::testing {
namespace {

constexpr ULONG_PTR kPending = 0x103;       // STATUS_PENDING
constexpr ULONG_PTR kAborted = 0xC0000120;  // STATUS_CANCELLED

// One driver at a time: the calls are plain functions.
struct Driver {
  bool AtOnce = false;  // time-outs that end a read at once with what is there
  std::string Queue;    // received, not yet read
  bool Failing = false;
  DWORD Errors = 0;
  OVERLAPPED* Pending = nullptr;
  char* PendingBuffer = nullptr;
  DWORD PendingLength = 0;

  void Complete(ULONG_PTR status, DWORD count) {
    Pending->Internal = status;
    Pending->InternalHigh = count;
    SetEvent(Pending->hEvent);
    Pending = nullptr;
  }
  void Receive(const std::string& bytes) {
    Queue += bytes;
    if (Pending == nullptr || Queue.empty()) return;
    const DWORD count =
        Queue.size() < PendingLength ? static_cast<DWORD>(Queue.size()) : PendingLength;
    Queue.copy(PendingBuffer, count);
    Queue.erase(0, count);
    Complete(0, count);
  }
  void LineError() {
    Failing = true;
    Errors |= CE_FRAME;
    if (Pending != nullptr) Complete(kAborted, 0);
  }
};
Driver* driver = nullptr;

BOOL WINAPI FakeRead(HANDLE, LPVOID buffer, DWORD length, LPDWORD, LPOVERLAPPED overlapped) {
  if (driver->Failing) {
    SetLastError(ERROR_OPERATION_ABORTED);
    return FALSE;
  }
  overlapped->Internal = kPending;
  driver->Pending = overlapped;
  driver->PendingBuffer = static_cast<char*>(buffer);
  driver->PendingLength = length;
  driver->Receive("");
  if (driver->Pending != nullptr && driver->AtOnce) driver->Complete(0, 0);
  if (driver->Pending == nullptr) return TRUE;
  SetLastError(ERROR_IO_PENDING);
  return FALSE;
}

BOOL WINAPI FakeResult(HANDLE, LPOVERLAPPED overlapped, LPDWORD count, BOOL wait) {
  if (overlapped->Internal == kPending) {
    if (!wait) {
      SetLastError(ERROR_IO_INCOMPLETE);
      return FALSE;
    }
    driver->Complete(kAborted, 0);
  }
  *count = static_cast<DWORD>(overlapped->InternalHigh);
  if (overlapped->Internal == kAborted) {
    SetLastError(ERROR_OPERATION_ABORTED);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI FakeClearErrors(HANDLE, LPDWORD errors, LPCOMSTAT status) {
  if (errors != nullptr) *errors = driver->Errors;
  if (status != nullptr) {
    *status = COMSTAT{};
    status->cbInQue = static_cast<DWORD>(driver->Queue.size());
  }
  driver->Errors = 0;
  driver->Failing = false;
  return TRUE;
}

BOOL WINAPI FakeCancel(HANDLE, LPOVERLAPPED overlapped) {
  if (driver->Pending == overlapped) driver->Complete(kAborted, 0);
  return TRUE;
}

BOOL WINAPI FakeClose(HANDLE) { return TRUE; }

// What the reader would get from the port in a few passes.
std::string ReadSome(ISerialPort& port) {
  std::string got;
  for (int pass = 0; pass < 4; ++pass) {
    port.WaitForData(0);
    char buffer[64];
    const uint32_t count = port.Read(buffer, sizeof buffer);
    got.append(buffer, count);
  }
  return got;
}

// After a line error the bytes that follow arrive without a reopen: the
// error is acknowledged before the next read, whether a read was under way
// when it came or not, for the ports opened with the program's time-outs
// (reads sized by the queue) and for those whose own time-outs return at once.
TEST(Win32SerialPortLineErrors, BytesAfterALineErrorArriveWithoutAReopen) {
  for (const bool sizeByQueue : {true, false}) {
    SCOPED_TRACE(sizeByQueue ? "reads sized by the queue" : "reads that return at once");
    Driver fake;
    fake.AtOnce = !sizeByQueue;
    driver = &fake;
    CommCalls calls;
    calls.Read = FakeRead;
    calls.Result = FakeResult;
    calls.ClearErrors = FakeClearErrors;
    calls.Cancel = FakeCancel;
    calls.Close = FakeClose;
    {
      auto port =
          MakeWin32SerialPort(reinterpret_cast<HANDLE>(0x1234), sizeByQueue, nullptr, calls);
      fake.Receive("$GPRMC,");
      EXPECT_EQ(ReadSome(*port), "$GPRMC,");

      // Between reads that return at once, or during one that waits.
      fake.LineError();
      fake.Receive("081510.00,A");
      EXPECT_EQ(ReadSome(*port), "081510.00,A");

      // No read is under way: the port still holds bytes of the last one.
      fake.Receive("ABCD");
      char one = 0;
      port->WaitForData(0);
      ASSERT_EQ(port->Read(&one, 1), 1u);
      EXPECT_EQ(one, 'A');
      fake.LineError();
      fake.Receive("*6C\r\n");
      EXPECT_EQ(ReadSome(*port), "BCD*6C\r\n");
    }
    driver = nullptr;
  }
}

}  // namespace
}  // namespace orvitel::testing
