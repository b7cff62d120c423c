// The read loop. It reads one byte per call and frames after every byte.
// Whenever nothing has arrived for more than 2 seconds by the local clock
// (in either direction, so a clock change also counts) it closes and reopens
// the port: an unplugged receiver, a port that failed to open and a line
// error all recover that way without the user doing anything.

#include "gps/ComPortThread.h"

#include <cmath>

namespace orvitel {
namespace {

constexpr long double kReopenAfterSilence = 2.0L / 86400.0L;  // 2 s in days
constexpr uint32_t kIdleSleepMs = 10;

}  // namespace

TComPortThread::TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                               IPlatform& platform)
    : FPlatform(platform), FPortName(portName), FBaudRate(baudRate) {
  FStatus.store(gsStarting);
  if (!createSuspended) Resume();
}

TComPortThread::~TComPortThread() {
  Terminate();
  if (FThread.joinable()) FThread.join();
  ClosePort();
}

void TComPortThread::Resume() {
  if (FThread.joinable()) return;
  FThread = std::thread([this] { Execute(); });
}

void TComPortThread::Execute() {
  BeginExecute();
  while (!Terminated()) ExecuteStep();
}

void TComPortThread::BeginExecute() {
  FBuffer.clear();
  FLastDataTime = static_cast<long double>(FPlatform.Now()) - 1.0L;
}

void TComPortThread::ExecuteStep() {
  uint32_t count = 0;
  const long double now = FPlatform.Now();
  if (!FOpenAttempted || std::fabs(now - FLastDataTime) > kReopenAfterSilence) {
    const int32_t status = FStatus.load();
    if (status != gsStarting && status != gsBadPort) FStatus.store(gsNoData);
    OpenPort();
    FLastDataTime = FPlatform.Now();
  }
  try {
    char chunk = 0;
    if (FHandle) {
      count = FHandle->Read(&chunk, 1);
      if (count > 0) {
        FLastDataTime = FPlatform.Now();
        FBuffer.push_back(chunk);
        ProcessBuffer(FBuffer);
      }
    }
  } catch (...) {
    // A port that throws is treated as broken: reopen it at once.
    OpenPort();
  }
  if (count == 0) FPlatform.Sleep(kIdleSleepMs);
}

// Port objects swallow their own close errors: a port that has gone away
// is closed either way.
void TComPortThread::ClosePort() { FHandle.reset(); }

void TComPortThread::OpenPort() {
  ClosePort();
  FOpenAttempted = true;
  try {
    FHandle = FPlatform.OpenSerialPort(FPortName, FBaudRate);
  } catch (...) {
    FHandle.reset();
  }
  FStatus.store(FHandle ? gsNoData : gsBadPort);
}

}  // namespace orvitel
