// The main loop's 100 ms grid: no drift from the time a tick takes, and no
// burst of ticks after a stall.

#include <gtest/gtest.h>

#include "platform/posix/PosixTickSchedule.h"

namespace orvitel {
namespace {

TEST(PosixTickSchedule, NextTickStaysOnTheGrid) {
  constexpr int64_t ms = 1000000;
  struct Case {
    const char* Legend;
    int64_t Due;
    int64_t Now;
    int64_t Next;
  };
  const Case cases[] = {
      {"woken on time", 1000 * ms, 1000 * ms, 1100 * ms},
      {"woken late within the interval", 1000 * ms, 1063 * ms, 1100 * ms},
      {"a long tick skips the ticks it covered", 1000 * ms, 1250 * ms, 1300 * ms},
      {"exactly on a later grid point", 1000 * ms, 1300 * ms, 1400 * ms},
      {"an hour's suspension", 1000 * ms, 3601000 * ms + 1, 3601100 * ms},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosixTickSchedule::NextDue(c.Due, c.Now, 100 * ms), c.Next) << c.Legend;
  }
}

}  // namespace
}  // namespace orvitel
