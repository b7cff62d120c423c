#include <gtest/gtest.h>

#include <limits>

#include "core/Errors.h"
#include "subtitles/PublishingRules.h"

namespace orvitel {
namespace {

TEST(PublishingRules, SpeedIsRoundedToTenthsWithHalvesToEven) {
  struct Row {
    long double speed;
    double expected;
  } rows[] = {
      {12.25L, 12.2}, {12.75L, 12.8}, {12.36L, 12.4}, {0.05L, 0.0},
      {0.15L, 0.2},   {0, 0},         {-3.25L, -3.2},
  };
  for (const Row& row : rows) {
    EXPECT_DOUBLE_EQ(static_cast<double>(RoundSpeedToTenth(row.speed)), row.expected)
        << static_cast<double>(row.speed);
  }
}

TEST(PublishingRules, SpeedTooLargeToRoundThrows) {
  EXPECT_THROW(RoundSpeedToTenth(1e30L), Exception);
  EXPECT_THROW(RoundSpeedToTenth(std::numeric_limits<long double>::infinity()), Exception);
  EXPECT_THROW(RoundSpeedToTenth(std::numeric_limits<long double>::quiet_NaN()), Exception);
  EXPECT_NO_THROW(RoundSpeedToTenth(1e15L));
}

TEST(PublishingRules, WindowsAreStrict) {
  const TDateTime start = 45000.5;
  EXPECT_FALSE(ResendWindowLapsed(start + 9.9 * kOneSecond, start));
  EXPECT_TRUE(ResendWindowLapsed(start + 10.1 * kOneSecond, start));
  EXPECT_TRUE(ResendWindowLapsed(start, 0));  // the zero time lies far in the past
  EXPECT_FALSE(RecordIntervalPassed(start + 0.5 * kOneSecond, start));
  EXPECT_TRUE(RecordIntervalPassed(start + 1.1 * kOneSecond, start));
}

// A clock set back is a lapse at once: at the autumn change recording and
// re-sending go on instead of waiting an hour for the clock to catch up.
TEST(PublishingRules, AStepBackIsALapse) {
  const TDateTime start = 45000.5;
  for (const TDateTime back : {kOneMillisecond, kOneSecond, 1.0 / 24, 1.0}) {
    EXPECT_TRUE(RecordIntervalPassed(start - back, start)) << back;
    EXPECT_TRUE(ResendWindowLapsed(start - back, start)) << back;
  }
  EXPECT_FALSE(RecordIntervalPassed(start, start));
  EXPECT_FALSE(ResendWindowLapsed(start, start));
}

TEST(PublishingRules, SayMessageHasNoSeparator) {
  EXPECT_EQ(SayMessage(3, "12.5"), "Say312.5");
  EXPECT_EQ(SayMessage(8, ""), "Say8");
}

}  // namespace
}  // namespace orvitel
