#include "platform/posix/PosixReaderWakeup.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/PosixTimeZone.h"

namespace orvitel {
namespace {

// The offset watch looks this far ahead and is set again when it expires.
constexpr time_t kWatchHorizon = 24 * 3600;

void Drain(int fd) {
  uint64_t value = 0;
  // A set clock makes the timer's read fail with ECANCELED; either way the
  // descriptor is quiet again.
  while (read(fd, &value, sizeof value) > 0) {
  }
}

}  // namespace

PosixReaderWakeup::PosixReaderWakeup() {
  // Without these descriptors waits still end at their time-outs.
  FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  FClockFd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  ArmClockWatch();
}

PosixReaderWakeup::~PosixReaderWakeup() {
  if (FWakeFd >= 0) close(FWakeFd);
  if (FClockFd >= 0) close(FClockFd);
}

void PosixReaderWakeup::Wake() {
  if (FWakeFd < 0) return;
  const uint64_t one = 1;
  // Fails only when the counter is full, which still wakes.
  [[maybe_unused]] const ssize_t written = write(FWakeFd, &one, sizeof one);
}

void PosixReaderWakeup::ZoneChanged() {
  ArmClockWatch();
  Wake();
}

void PosixReaderWakeup::ArmClockWatch() {
  if (FClockFd < 0) return;
  const time_t now = time(nullptr);
  struct itimerspec when {};
  when.it_value.tv_sec = NextOffsetChange(now, kWatchHorizon).value_or(now + kWatchHorizon);
  timerfd_settime(FClockFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

bool PosixReaderWakeup::Wait(int fd, uint32_t timeoutMs) {
  struct pollfd fds[3] = {{fd, POLLIN, 0}, {FWakeFd, POLLIN, 0}, {FClockFd, POLLIN, 0}};
  const int timeout = timeoutMs > INT32_MAX ? -1 : static_cast<int>(timeoutMs);
  // An interrupting signal ends the wait like a wake-up: the reader looks again.
  if (poll(fds, 3, timeout) <= 0) return false;
  if (fds[1].revents != 0) Drain(FWakeFd);
  if (fds[2].revents != 0) {
    Drain(FClockFd);
    ArmClockWatch();
  }
  return fds[0].revents != 0;
}

}  // namespace orvitel
