#pragma once
// The serial reader: owns one port, waits in the OS until bytes arrive, frames
// NMEA sentences byte by byte, hands each to the parser its sentence table
// names ($GPRMC into the current fix) and keeps the receiver status.
//
// Threads: the owner (main thread) constructs, calls Resume, reads FStatus,
// calls GetData and destroys. Everything else runs on the reader thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/DateTime.h"
#include "gps/GpsStatus.h"
#include "gps/NmeaEvents.h"
#include "gps/NmeaFramer.h"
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

  // Starts the reader thread; does nothing once it has started.
  void Resume();
  bool Terminated() const { return FTerminated.load(); }
  // Also ends a wait for data in progress.
  void Terminate() {
    FTerminated.store(true);
    FPlatform.WakeReader();
  }

  // Copies the sample out under FLock, with the status as it is now; true
  // when the fix is fresh. The values are copied whether fresh or not.
  bool GetData(GpsSample& sample);
  RmcFix Fix();  // one consistent copy

  // Framing: cuts sentences off the front of the buffer and parses the
  // sentences the table takes.
  void ProcessBuffer(std::string& buffer);
  // Parses one sentence and commits it to the current fix; never throws.
  void ParseRMC(const std::string& sentence);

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

  IReaderPlatform& FPlatform;

  // The current fix, position included: written by the reader thread, read
  // by GetData, both under FLock.
  RmcFix FFix;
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

  std::atomic<bool> FTerminated{false};
  std::thread FThread;
};

}  // namespace orvitel
