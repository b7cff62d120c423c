#pragma once
// The serial reader: owns one port, waits in the OS until bytes arrive, frames
// NMEA sentences byte by byte, hands each to the parser its sentence table
// names ($GPRMC into the current fix, GGA and GNS into the values beside it)
// and keeps the receiver status.
//
// Threads: the owner (main thread) constructs, calls Resume, reads FStatus,
// calls GetData and destroys. Everything else runs on the reader thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/DateTime.h"
#include "gps/GgaFix.h"
#include "gps/GpsStatus.h"
#include "gps/NmeaEvents.h"
#include "gps/NmeaFramer.h"
#include "gps/ReaderNote.h"
#include "gps/RmcFix.h"
#include "gps/SentenceTable.h"
#include "seam/ReaderPlatform.h"

namespace orvitel {

class TComPortThread : private IFramingSink {
 public:
  // Opens nothing: the port is opened by the first pass of the loop. RMC
  // sentences are taken from the talkers given.
  TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                 IReaderPlatform& platform, RmcTalkers talkers = RmcTalkers());
  // Requests termination, waits for the loop to end, then closes the port.
  ~TComPortThread() override;
  TComPortThread(const TComPortThread&) = delete;
  TComPortThread& operator=(const TComPortThread&) = delete;

  // Before Resume: dates older than the build date (whole days) are taken
  // as a receiver with the week-rollover fault meant them.
  void MapRolloverDates(TDateTime buildDate) { FBuildDate = buildDate; }
  // Before Resume: the baud rate given is ignored and the rate the receiver
  // talks at is found (kHuntRates, the last one found first).
  void HuntBaudRate() { FHunting = true; }
  // What was found out since the last call, oldest first; at most kMaxNotes
  // are kept between calls.
  std::vector<ReaderNote> TakeNotes();
  static constexpr std::size_t kMaxNotes = 16;

  // Starts the reader thread; does nothing once it has started.
  void Resume();
  bool Terminated() const { return FTerminated.load(); }
  // Also ends a wait for data in progress.
  void Terminate() {
    FTerminated.store(true);
    FPlatform.WakeReader();
  }

  // Copies the sample out under FLock, with the status as it is now; true
  // when the fix is fresh. The fix's values are copied whether fresh or not,
  // those of GGA and GNS only while they are fresh and from this opening of
  // the port.
  bool GetData(GpsSample& sample);
  RmcFix Fix();  // one consistent copy

  // Framing: cuts sentences off the front of the buffer and parses the
  // sentences the table takes.
  void ProcessBuffer(std::string& buffer);
  // Parses one sentence and commits it to the current fix; never throws.
  void ParseRMC(const std::string& sentence);
  // The satellites, HDOP, altitude and (GGA only) quality; never throw.
  void ParseGGA(const std::string& sentence);
  void ParseGNS(const std::string& sentence);
  using ExtrasParser = std::optional<GgaValues> (*)(const std::string& sentence);
  void TakeExtras(const std::string& sentence, ExtrasParser parse, bool withQuality);

  // The read loop, also usable one pass at a time from a test's own thread
  // (with the thread never resumed): BeginExecute once, then ExecuteStep.
  void Execute();
  void BeginExecute();
  void ExecuteStep();
  const std::string& LoopBuffer() const { return FFramer.Buffer(); }
  bool PortOpen() const { return FHandle != nullptr; }

  // Told about every sentence and every broken line; for diagnostics.
  void SetObserver(INmeaObserver* observer) { FObserver = observer; }

  // Read by the main thread without the lock.
  std::atomic<int32_t> FStatus{gsStarting};

 private:
  // What the framer found.
  void SentenceFramed(const std::string& sentence) override;
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override;
  void LineBroken(BadLine cause) override;

  void OpenPort();
  void ClosePort();
  bool SilenceRuleDue(long double now) const;
  uint32_t MillisecondsUntilReopen(long double now) const;
  int32_t HuntRate() const;
  bool HuntMovesOn() const;
  uint32_t MillisecondsLeftOnRate() const;
  void WatchFirstLineEnd(char c);
  void CountGoodSentence(const std::string& sentence);
  void WatchForeignTalker(const std::string& sentence);
  void MapRollover(RmcParse& parse);
  void Note(ReaderNote note);  // with FLock held

  IReaderPlatform& FPlatform;

  // The current fix, position included: written by the reader thread, read
  // by GetData, both under FLock.
  RmcFix FFix;
  GgaFix FGga;                     // also under FLock; cleared when the port is opened
  std::vector<ReaderNote> FNotes;  // also under FLock
  std::mutex FLock;

  // Reader thread only (the constructor and destructor run while it is not).
  std::string FPortName;
  int32_t FBaudRate = 0;
  // Which parser takes a framed sentence.
  SentenceTable<TComPortThread> FSentences;
  bool FOpenAttempted = false;  // with FHandle: never opened / failed / open
  std::unique_ptr<ISerialPort> FHandle;
  NmeaFramer FFramer;
  long double FLastDataTime = 0;
  INmeaObserver* FObserver = nullptr;
  // The rollover: no mapping without a build date; the first one is noted.
  TDateTime FBuildDate = 0;
  bool FRolloverNoted = false;
  // RMC from talkers not taken: since when (tick) none of a taken one came.
  RmcTalkers FTakenTalkers;
  bool FForeignRmcSeen = false;
  uint32_t FForeignRmcSince = 0;
  bool FTalkerNoted = false;
  // The rate hunt: the rate being tried (FHuntStep into the order), since
  // when, how many sentences with a good checksum it gave, and whether it
  // is the one. The last rate found goes first and is noted when it changes.
  bool FHunting = false;
  std::size_t FHuntStep = 0;
  uint32_t FRateSince = 0;
  int FGoodSentences = 0;
  bool FLineEndSeen = false;  // on this rate
  char FPreviousByte = 0;
  bool FRateFound = false;
  int32_t FFoundRate = 0;

  std::atomic<bool> FTerminated{false};
  std::thread FThread;
};

}  // namespace orvitel
