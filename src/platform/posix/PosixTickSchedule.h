#pragma once
// The Linux main loop's timer: ticks on a fixed grid of the monotonic clock,
// so the time a tick takes does not push the next one later, and ticks that
// could not be kept (a long tick, a suspended machine) are not made up for in
// a burst: one comes at once, the next on the grid again, as a window's timer
// does.

#include <cstdint>

namespace orvitel {

class PosixTickSchedule {
 public:
  // The first tick is one interval from now.
  explicit PosixTickSchedule(uint32_t intervalMs);

  // Sleeps until the next tick is due and returns true; false when a signal
  // cut the sleep short, the tick then still being due.
  bool WaitForTick();

  // The first point of the grid through `due` that lies after `now`.
  static int64_t NextDue(int64_t dueNs, int64_t nowNs, int64_t intervalNs);

 private:
  int64_t FIntervalNs;
  int64_t FDueNs;
};

}  // namespace orvitel
