/*
 * Sleeps to an absolute due time and then moves that time on by whole intervals, so neither a late
 * wake-up nor a long tick shifts the grid.
 */
#include "platform/posix/PosixTickSchedule.h"

#include <time.h>

#include <cerrno>

namespace orvitel {
namespace {

constexpr int64_t kNsPerMs = 1000000;
constexpr int64_t kNsPerSecond = 1000000000;

int64_t MonotonicNs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kNsPerSecond + ts.tv_nsec;
}

}  // namespace

PosixTickSchedule::PosixTickSchedule(uint32_t intervalMs)
    : FIntervalNs(static_cast<int64_t>(intervalMs) * kNsPerMs),
      FDueNs(MonotonicNs() + FIntervalNs) {}

bool PosixTickSchedule::WaitForTick() {
  struct timespec due {};
  due.tv_sec = static_cast<time_t>(FDueNs / kNsPerSecond);
  due.tv_nsec = static_cast<long>(FDueNs % kNsPerSecond);
  const int result = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr);
  // The due time stays as it is, so the next call sleeps towards the same moment.
  if (result == EINTR) return false;
  FDueNs = NextDue(FDueNs, MonotonicNs(), FIntervalNs);
  return true;
}

int64_t PosixTickSchedule::NextDue(int64_t dueNs, int64_t nowNs, int64_t intervalNs) {
  if (nowNs < dueNs) return dueNs + intervalNs;
  // Due 100, now 350, interval 100: 250 / 100 + 1 = 3 intervals, giving 400.
  return dueNs + ((nowNs - dueNs) / intervalNs + 1) * intervalNs;
}

}  // namespace orvitel
