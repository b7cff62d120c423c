#include <gtest/gtest.h>

#include "subtitles/SrtTime.h"

namespace orvitel {
namespace {

TEST(ZeroPad, PadsButNeverShortens) {
  EXPECT_EQ(ZeroPad(5, 2), "05");
  EXPECT_EQ(ZeroPad(5, 3), "005");
  EXPECT_EQ(ZeroPad(0, 2), "00");
  EXPECT_EQ(ZeroPad(123, 2), "123");
  EXPECT_EQ(ZeroPad(42, 0), "42");
}

TEST(SrtTimeRange, OffsetsAsHoursMinutesSecondsMilliseconds) {
  const double ms = 1.0 / 86400000.0;
  struct Row {
    double start, end;
    const char* expected;
  };
  const Row rows[] = {
      {1 * ms, 650 * ms, "00:00:00,001 --> 00:00:00,650"},
      {65250 * ms, 3599999 * ms, "00:01:05,250 --> 00:59:59,999"},
      // Rounded to the nearest whole millisecond.
      {0.4 * ms, 1.6 * ms, "00:00:00,000 --> 00:00:00,002"},
      {2.501 * ms, 2.499 * ms, "00:00:00,003 --> 00:00:00,002"},
      // The sign is dropped.
      {-1500 * ms, -0.0, "00:00:01,500 --> 00:00:00,000"},
      // A day and more keeps counting hours instead of starting again.
      {86399999 * ms, 86400000 * ms, "23:59:59,999 --> 24:00:00,000"},
      {1.0 + 3600001 * ms, 4.5, "25:00:00,001 --> 108:00:00,000"},
  };
  for (const Row& row : rows) EXPECT_EQ(SrtTimeRange(row.start, row.end), row.expected);
}

}  // namespace
}  // namespace orvitel
