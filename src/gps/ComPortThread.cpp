// The read loop. It reads one byte per call and frames after every byte.
// Whenever nothing has arrived for more than 2 seconds by the local clock
// (in either direction, so a clock change also counts) it closes and reopens
// the port: an unplugged receiver, a port that failed to open and a line
// error all recover that way without the user doing anything.

#include "gps/ComPortThread.h"

#include <cmath>

#include "gps/NmeaFraming.h"
#include "gps/RmcParser.h"

namespace orvitel {
namespace {

constexpr long double kReopenAfterSilence = 2.0L / 86400.0L;  // 2 s in days
constexpr uint32_t kIdleSleepMs = 10;
// A fix stays fresh this long after the end of its parse.
constexpr uint32_t kFreshMs = 2000;

}  // namespace

TComPortThread::TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                               IReaderPlatform& platform)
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

void TComPortThread::ProcessBuffer(std::string& buffer) { FrameSentences(buffer, *this); }

void TComPortThread::RmcSentence(const std::string& sentence) { ParseRMC(sentence); }

void TComPortThread::SentenceDropped(const std::string& sentence, DroppedSentence reason) {
  if (FObserver) FObserver->SentenceDropped(sentence, reason);
}

void TComPortThread::LineBroken(BadLine cause) {
  FStatus.store(gsBadData);
  if (FObserver) FObserver->LineBroken(cause);
}

void TComPortThread::ParseRMC(const std::string& sentence) {
  RmcOutcome outcome = RmcOutcome::BadDateTime;
  try {
    const RmcParse parse = ParseRmc(sentence);
    outcome = parse.Outcome;
    if (parse.ReachedStatus) {
      std::lock_guard<std::mutex> guard(FLock);
      if (CommitRmc(parse, FPlatform.GetTickCount(), FFix)) {
        FStatus.store(FFix.Valid ? gsFixOk : gsNoFix);
        FPosition.reset();
        if (parse.HasPosition) FPosition = GeoPosition{parse.Latitude, parse.Longitude};
      }
    }
  } catch (...) {
    // Only memory exhaustion can get here; the sentence is lost, not the loop.
  }
  if (FObserver) FObserver->SentenceParsed(sentence, outcome);
}

bool TComPortThread::GetData(long double& speed, long double& course, TDateTime& gpsTime) {
  std::lock_guard<std::mutex> guard(FLock);
  speed = FFix.Speed;
  course = FFix.Course;
  gpsTime = FFix.GpsTime;
  // The age wraps with the tick count, every 49.7 days: a fix once seen stale
  // stays stale, so that the wrap cannot make it fresh again.
  const uint32_t age = FPlatform.GetTickCount() - FFix.LastFixTick;
  if (age >= kFreshMs) FFix.Stale = true;
  return FFix.Valid && !FFix.Stale;
}

RmcFix TComPortThread::Fix() {
  std::lock_guard<std::mutex> guard(FLock);
  return FFix;
}

std::optional<GeoPosition> TComPortThread::Position() {
  std::lock_guard<std::mutex> guard(FLock);
  return FPosition;
}

}  // namespace orvitel
