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

#include <algorithm>
#include <cmath>

#include "gps/GgaParser.h"
#include "gps/NmeaFields.h"
#include "gps/NmeaFraming.h"
#include "gps/RmcParser.h"
#include "gps/WeekRollover.h"

namespace orvitel {
namespace {

constexpr long double kReopenAfterSilence = 2.0L / 86400.0L;  // 2 s in days
constexpr uint32_t kSilenceMs = 2000;
constexpr uint32_t kIdleSleepMs = 10;
// Bytes taken per read; a receiver sends a few hundred a second.
constexpr uint32_t kReadChunk = 256;
// A fix stays fresh this long after the end of its parse.
constexpr uint32_t kFreshMs = 2000;
// A receiver that is on, at one sentence a second, has sent RMC this long
// with another talker: it is not a sentence or two on the way.
constexpr uint32_t kForeignTalkerMs = 5000;
// The rates tried, commonest first, and how long each is given: a receiver
// sends a few sentences a second, so two good ones come well inside it.
constexpr int32_t kHuntRates[] = {4800, 9600, 38400, 115200, 19200, 57600, 230400};
constexpr std::size_t kHuntRateCount = sizeof kHuntRates / sizeof kHuntRates[0];
constexpr uint32_t kRateTrialMs = 1500;
constexpr int kGoodSentencesForRate = 2;

}  // namespace

TComPortThread::TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                               IReaderPlatform& platform, RmcTalkers talkers)
    : FPlatform(platform),
      FPortName(portName),
      FBaudRate(baudRate),
      FSentences({
          // A new sentence: a row here and its parser.
          {{talkers, kRmcType}, &TComPortThread::ParseRMC},
          {{talkers, kGgaType}, &TComPortThread::ParseGGA},
          {{talkers, kGnsType}, &TComPortThread::ParseGNS},
      }),
      FTakenTalkers(std::move(talkers)) {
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
    FHuntStep = 0;
    OpenPort();
    FLastDataTime = FPlatform.Now();
  } else if (HuntMovesOn()) {
    // The next rate; its trial starts the silence rule afresh too.
    ++FHuntStep;
    OpenPort();
    FLastDataTime = FPlatform.Now();
  }
  try {
    uint32_t timeout = MillisecondsUntilReopen(now);
    if (FHunting && !FRateFound && FHandle) timeout = std::min(timeout, MillisecondsLeftOnRate());
    if (FHandle) {
      FHandle->WaitForData(timeout);
      char chunk[kReadChunk];
      count = FHandle->Read(chunk, kReadChunk);
      if (count > 0) {
        FLastDataTime = FPlatform.Now();
        for (uint32_t i = 0; i < count; ++i) {
          if (FHunting && !FRateFound) WatchFirstLineEnd(chunk[i]);
          FFramer.Push(chunk[i], *this);
        }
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

// The last rate found first, then the others in their order.
int32_t TComPortThread::HuntRate() const {
  std::size_t step = FHuntStep % kHuntRateCount;
  if (FFoundRate != 0) {
    if (step == 0) return FFoundRate;
    --step;
  }
  for (const int32_t rate : kHuntRates) {
    if (rate == FFoundRate) continue;
    if (step == 0) return rate;
    --step;
  }
  return kHuntRates[0];
}

bool TComPortThread::HuntMovesOn() const {
  return FHunting && !FRateFound && FHandle && MillisecondsLeftOnRate() == 0;
}

uint32_t TComPortThread::MillisecondsLeftOnRate() const {
  const uint32_t spent = FPlatform.GetTickCount() - FRateSince;
  return spent >= kRateTrialMs ? 0 : kRateTrialMs - spent;
}

void TComPortThread::OpenPort() {
  ClosePort();
  FOpenAttempted = true;
  FRateFound = false;
  FGoodSentences = 0;
  FLineEndSeen = false;
  FPreviousByte = 0;
  FRateSince = FPlatform.GetTickCount();
  {
    // Values from before a reopen may be another receiver's.
    std::lock_guard<std::mutex> guard(FLock);
    FGga = GgaFix();
  }
  try {
    FHandle = FPlatform.OpenSerialPort(FPortName, FHunting ? HuntRate() : FBaudRate);
  } catch (...) {
    FHandle.reset();
  }
  FStatus.store(FHandle ? gsNoData : gsBadPort);
}

void TComPortThread::ProcessBuffer(std::string& buffer) { FrameSentences(buffer, *this); }

void TComPortThread::SentenceFramed(const std::string& sentence) {
  CountGoodSentence(sentence);
  if (!FSentences.Dispatch(*this, sentence)) {
    WatchForeignTalker(sentence);
    SentenceDropped(sentence, DroppedSentence::NotTaken);
  }
}

// The first sentence after an open is cut short: only the line end before
// the next one starts the trial, which a receiver of one sentence a second
// would otherwise end before its second sentence.
void TComPortThread::WatchFirstLineEnd(char c) {
  if (!FLineEndSeen && FPreviousByte == '\r' && c == '\n') {
    FLineEndSeen = true;
    FRateSince = FPlatform.GetTickCount();
  }
  FPreviousByte = c;
}

// Any sentence whose checksum is right shows the rate is; garbage at a wrong
// rate almost never frames, let alone sums right, twice.
void TComPortThread::CountGoodSentence(const std::string& sentence) {
  if (!FHunting || FRateFound || !ChecksumMatches(sentence)) return;
  // A receiver that sends one sentence a second needs more than one trial
  // for two: a rate that gave one gets a trial of its own for the next.
  FRateSince = FPlatform.GetTickCount();
  if (++FGoodSentences < kGoodSentencesForRate) return;
  FRateFound = true;
  const int32_t rate = HuntRate();
  if (rate == FFoundRate) return;
  FFoundRate = rate;
  // Found: the next open starts with it, whatever step the hunt was at.
  FHuntStep = 0;
  ReaderNote note;
  note.Kind = ReaderNoteKind::BaudRateFound;
  note.BaudRate = rate;
  std::lock_guard<std::mutex> guard(FLock);
  Note(std::move(note));
}

void TComPortThread::WatchForeignTalker(const std::string& sentence) {
  constexpr std::size_t kTypeAt = 3;
  if (FTalkerNoted || sentence.size() <= kTypeAt + kRmcType.size() ||
      sentence.compare(kTypeAt, kRmcType.size() + 1, "RMC,") != 0 || !ChecksumMatches(sentence))
    return;
  const uint32_t tick = FPlatform.GetTickCount();
  if (!FForeignRmcSeen) {
    FForeignRmcSeen = true;
    FForeignRmcSince = tick;
  }
  if (tick - FForeignRmcSince < kForeignTalkerMs) return;
  FTalkerNoted = true;
  ReaderNote note;
  note.Kind = ReaderNoteKind::ForeignTalker;
  note.Talker = sentence.substr(1, 2);
  note.Setting = note.Talker + "," + FTakenTalkers.Listed();
  std::lock_guard<std::mutex> guard(FLock);
  Note(std::move(note));
}

void TComPortThread::MapRollover(RmcParse& parse) {
  const TDateTime taken = MapRolloverDate(parse.Date, FBuildDate);
  if (taken == parse.Date) return;
  // A receiver without a fix may send its firmware's default date: moved on
  // all the same, but that is no fault to tell about.
  if (!FRolloverNoted && parse.Valid) {
    FRolloverNoted = true;
    ReaderNote note;
    note.Kind = ReaderNoteKind::RolloverMapped;
    note.SentDate = parse.Date;
    note.TakenDate = taken;
    Note(std::move(note));
  }
  parse.Date = taken;
}

void TComPortThread::Note(ReaderNote note) {
  if (FNotes.size() >= kMaxNotes) FNotes.erase(FNotes.begin());
  FNotes.push_back(std::move(note));
}

std::vector<ReaderNote> TComPortThread::TakeNotes() {
  std::lock_guard<std::mutex> guard(FLock);
  std::vector<ReaderNote> notes;
  notes.swap(FNotes);
  return notes;
}

void TComPortThread::SentenceDropped(const std::string& sentence, DroppedSentence reason) {
  if (FObserver) FObserver->SentenceDropped(sentence, reason);
}

void TComPortThread::LineBroken(BadLine cause) {
  // While the rate is hunted, garbage is what the wrong rates give.
  if (!FHunting || FRateFound) FStatus.store(gsBadData);
  if (FObserver) FObserver->LineBroken(cause);
}

void TComPortThread::ParseRMC(const std::string& sentence) {
  RmcOutcome outcome = RmcOutcome::BadDateTime;
  try {
    RmcParse parse = ParseRmc(sentence);
    outcome = parse.Outcome;
    if (parse.Outcome != RmcOutcome::TooShort && parse.Outcome != RmcOutcome::BadChecksum)
      FForeignRmcSeen = false;
    if (parse.ReachedStatus) {
      std::lock_guard<std::mutex> guard(FLock);
      if (parse.HasDate) MapRollover(parse);
      if (CommitRmc(parse, FPlatform.GetTickCount(), FFix))
        FStatus.store(FFix.Valid ? gsFixOk : gsNoFix);
    }
  } catch (...) {
    // Only memory exhaustion can get here; the sentence is lost, not the loop.
  }
  if (FObserver) FObserver->SentenceParsed(sentence, outcome);
}

void TComPortThread::ParseGGA(const std::string& sentence) { TakeExtras(sentence, ParseGga, true); }

// GNS has no quality digit: the one a GGA gave keeps aging.
void TComPortThread::ParseGNS(const std::string& sentence) {
  TakeExtras(sentence, ParseGns, false);
}

// Neither touches the fix or the status: these values only go beside them.
void TComPortThread::TakeExtras(const std::string& sentence, ExtrasParser parse, bool withQuality) {
  try {
    if (const std::optional<GgaValues> values = parse(sentence)) {
      std::lock_guard<std::mutex> guard(FLock);
      CommitGga(*values, withQuality, FPlatform.GetTickCount(), FGga);
    }
  } catch (...) {
    // Memory exhaustion only, as for the RMC.
  }
  if (FObserver) FObserver->ExtrasParsed(sentence);
}

bool TComPortThread::GetData(GpsSample& sample) {
  std::lock_guard<std::mutex> guard(FLock);
  sample = FFix.Sample;
  // Read under the lock, where a parse stores it: no parse can come between
  // the values and their status.
  sample.Status = static_cast<uint8_t>(FStatus.load());
  // The age wraps with the tick count, every 49.7 days: a fix once seen stale
  // stays stale, so that the wrap cannot make it fresh again.
  const uint32_t tick = FPlatform.GetTickCount();
  const uint32_t age = tick - FFix.LastFixTick;
  if (age >= kFreshMs) FFix.Stale = true;
  TakeFreshGga(FGga, tick, kFreshMs, sample);
  return FFix.Valid && !FFix.Stale;
}

RmcFix TComPortThread::Fix() {
  std::lock_guard<std::mutex> guard(FLock);
  return FFix;
}

}  // namespace orvitel
