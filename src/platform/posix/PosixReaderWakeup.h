#pragma once
// What ends the reader's wait besides its port: a request to wake it (Stop,
// shutdown) and a jump of the local clock, which may make the silence rule
// fire at once. The clock is watched by a timer on the real-time clock that
// the kernel fires when the clock is set, armed for the next change of the
// zone's offset (daylight time) as well.

#include <cstdint>

namespace orvitel {

class PosixReaderWakeup {
 public:
  PosixReaderWakeup();
  ~PosixReaderWakeup();
  PosixReaderWakeup(const PosixReaderWakeup&) = delete;
  PosixReaderWakeup& operator=(const PosixReaderWakeup&) = delete;

  // Any thread: ends the wait under way, or the next one.
  void Wake();
  // The zone itself has changed: the offset watch is set again and the
  // reader woken, since its clock may have jumped.
  void ZoneChanged();

  // Waits until `fd` (-1: none) is readable or hung up, a wake-up or a clock
  // jump comes, or the time-out passes. Takes the wake-up and the clock's
  // signal, so the next wait waits again. Returns whether `fd` has news.
  bool Wait(int fd, uint32_t timeoutMs);
  // The port `fd` is about to be closed: a later port may get its number.
  void Forget(int fd);

 private:
  void ArmClockWatch();
  bool Watch(int fd);
  bool PollWait(int fd, uint32_t timeoutMs);
  void Take(bool wake, bool clock);

  int FWakeFd = -1;
  int FClockFd = -1;
  // The wake-up and clock descriptors stay in one epoll set and the port
  // joins it once, instead of three descriptors set up for every wait of
  // the fifty a second that a receiver's bursts cause.
  int FEpollFd = -1;
  int FWatchedFd = -1;
};

}  // namespace orvitel
