#include "platform/posix/PosixReaderWakeup.h"

#include <poll.h>
#include <sys/epoll.h>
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

constexpr uint32_t kPortTag = 0;
constexpr uint32_t kWakeTag = 1;
constexpr uint32_t kClockTag = 2;

int PollTimeout(uint32_t timeoutMs) {
  return timeoutMs > INT32_MAX ? -1 : static_cast<int>(timeoutMs);
}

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
  // Without the set every wait polls all three descriptors.
  FEpollFd = epoll_create1(EPOLL_CLOEXEC);
  const struct {
    int Fd;
    uint32_t Tag;
  } members[] = {{FWakeFd, kWakeTag}, {FClockFd, kClockTag}};
  for (const auto& member : members) {
    if (FEpollFd < 0 || member.Fd < 0) continue;
    struct epoll_event event {};
    event.events = EPOLLIN;
    event.data.u32 = member.Tag;
    if (epoll_ctl(FEpollFd, EPOLL_CTL_ADD, member.Fd, &event) != 0) {
      close(FEpollFd);
      FEpollFd = -1;
    }
  }
}

PosixReaderWakeup::~PosixReaderWakeup() {
  if (FWakeFd >= 0) close(FWakeFd);
  if (FClockFd >= 0) close(FClockFd);
  if (FEpollFd >= 0) close(FEpollFd);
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
  if (FEpollFd < 0 || !Watch(fd)) return PollWait(fd, timeoutMs);
  struct epoll_event events[3];
  // An interrupting signal ends the wait like a wake-up: the reader looks again.
  const int n = epoll_wait(FEpollFd, events, 3, PollTimeout(timeoutMs));
  bool port = false, wake = false, clock = false;
  for (int i = 0; i < n; ++i) {
    port |= events[i].data.u32 == kPortTag;
    wake |= events[i].data.u32 == kWakeTag;
    clock |= events[i].data.u32 == kClockTag;
  }
  Take(wake, clock);
  return port;
}

// The port joins the set when it is new; a descriptor epoll cannot watch is
// polled instead.
bool PosixReaderWakeup::Watch(int fd) {
  if (fd == FWatchedFd) return true;
  Forget(FWatchedFd);
  if (fd < 0) return true;
  struct epoll_event event {};
  event.events = EPOLLIN;
  event.data.u32 = kPortTag;
  if (epoll_ctl(FEpollFd, EPOLL_CTL_ADD, fd, &event) != 0) return false;
  FWatchedFd = fd;
  return true;
}

void PosixReaderWakeup::Forget(int fd) {
  if (fd < 0 || fd != FWatchedFd) return;
  if (FEpollFd >= 0) epoll_ctl(FEpollFd, EPOLL_CTL_DEL, fd, nullptr);
  FWatchedFd = -1;
}

bool PosixReaderWakeup::PollWait(int fd, uint32_t timeoutMs) {
  struct pollfd fds[3] = {{fd, POLLIN, 0}, {FWakeFd, POLLIN, 0}, {FClockFd, POLLIN, 0}};
  if (poll(fds, 3, PollTimeout(timeoutMs)) <= 0) return false;
  Take(fds[1].revents != 0, fds[2].revents != 0);
  return fds[0].revents != 0;
}

void PosixReaderWakeup::Take(bool wake, bool clock) {
  if (wake) Drain(FWakeFd);
  if (clock) {
    Drain(FClockFd);
    ArmClockWatch();
  }
}

}  // namespace orvitel
