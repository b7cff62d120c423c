// The read loop. It sleeps in the OS until bytes arrive or until the moment
// the silence rule could fire, takes every byte waiting in one read and
// frames them one by one, exactly as if each had come on its own pass.
// Whenever nothing has arrived for more than 2 seconds by the local clock
// (in either direction, so a clock change also counts) it closes and reopens
// the port: an unplugged receiver, a port that failed to open and a line
// error all recover that way without the user doing anything. A pass that
// brings no bytes still pauses 10 ms, so a port whose wait keeps returning
// at once (a hung-up line) cannot make the loop spin; after a wait that
// lasted until the silence rule fires it goes straight on to the reopen.

#include "gps/ComPortThread.h"

#include <cmath>

#include "gps/NmeaFraming.h"
#include "gps/RmcParser.h"

namespace orvitel {
namespace {

constexpr long double kReopenAfterSilence = 2.0L / 86400.0L;  // 2 s in days
constexpr uint32_t kSilenceMs = 2000;
constexpr uint32_t kIdleSleepMs = 10;
// Bytes taken per read; a receiver sends a few hundred a second.
constexpr uint32_t kReadChunk = 256;
// A fix stays fresh this long after the end of its parse.
constexpr uint32_t kFreshMs = 2000;

}  // namespace

TComPortThread::TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                               IReaderPlatform& platform, RmcTalkers talkers)
    : FPlatform(platform),
      FPortName(portName),
      FBaudRate(baudRate),
      FSentences({
          // A new sentence: a row here and its parser.
          {{std::move(talkers), kRmcType}, &TComPortThread::ParseRMC},
      }) {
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
  FFramer.Clear();
  FLastDataTime = static_cast<long double>(FPlatform.Now()) - 1.0L;
}

void TComPortThread::ExecuteStep() {
  uint32_t count = 0;
  const long double now = FPlatform.Now();
  if (!FOpenAttempted || SilenceRuleDue(now)) {
    const int32_t status = FStatus.load();
    if (status != gsStarting && status != gsBadPort) FStatus.store(gsNoData);
    OpenPort();
    FLastDataTime = FPlatform.Now();
  }
  try {
    const uint32_t timeout = MillisecondsUntilReopen(now);
    if (FHandle) {
      FHandle->WaitForData(timeout);
      char chunk[kReadChunk];
      count = FHandle->Read(chunk, kReadChunk);
      if (count > 0) {
        FLastDataTime = FPlatform.Now();
        for (uint32_t i = 0; i < count; ++i) FFramer.Push(chunk[i], *this);
      }
    } else {
      FPlatform.WaitForWake(timeout);
    }
  } catch (...) {
    // A port that throws is treated as broken: reopen it at once.
    OpenPort();
  }
  // After a wait that ran its full course the port is reopened at once.
  if (count == 0 && !Terminated() && !SilenceRuleDue(FPlatform.Now()))
    FPlatform.Sleep(kIdleSleepMs);
}

bool TComPortThread::SilenceRuleDue(long double now) const {
  return std::fabs(now - FLastDataTime) > kReopenAfterSilence;
}

// Until a millisecond past the moment the silence rule fires if nothing
// arrives and the clock runs on, so that it has fired when the wait ends
// (both times are whole milliseconds but for rounding in the sums). A
// clock change ends the wait earlier (the platform wakes the reader) or is
// seen when it ends.
uint32_t TComPortThread::MillisecondsUntilReopen(long double now) const {
  const long double left = (FLastDataTime + kReopenAfterSilence - now) * kMsPerDay;
  if (!(left > 0)) return 0;
  // The clock may stand up to 2 s before the last data without the rule firing.
  const long double longest = 2 * kSilenceMs;
  return static_cast<uint32_t>(std::llround(left < longest ? left : longest)) + 1;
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

void TComPortThread::SentenceFramed(const std::string& sentence) {
  if (!FSentences.Dispatch(*this, sentence)) SentenceDropped(sentence, DroppedSentence::NotTaken);
}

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
      if (CommitRmc(parse, FPlatform.GetTickCount(), FFix))
        FStatus.store(FFix.Valid ? gsFixOk : gsNoFix);
    }
  } catch (...) {
    // Only memory exhaustion can get here; the sentence is lost, not the loop.
  }
  if (FObserver) FObserver->SentenceParsed(sentence, outcome);
}

bool TComPortThread::GetData(GpsSample& sample) {
  std::lock_guard<std::mutex> guard(FLock);
  sample = FFix.Sample;
  // Read under the lock, where a parse stores it: no parse can come between
  // the values and their status.
  sample.Status = static_cast<uint8_t>(FStatus.load());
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

}  // namespace orvitel
