/*
 * Checks that a file name decodes to its date and time when it fits one strict pattern, and to 0
 * otherwise. The first test walks a table of names and builds each expected value from the row's
 * own numbers with the date encoders. The second feeds cut and altered names, where any result is
 * accepted as long as it is 0 or a date in the possible range.
 */
#include <gtest/gtest.h>

#include <string>

#include "subtitles/VideoFileName.h"

namespace orvitel {
namespace {

// Numbers left out of a row stay 0, so a row with year 0 says that the name must be refused.
struct Row {
  const char* name;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;  // year 0: no date
};

TEST(DecodeVideoFileName, StrictPatternOrZero) {
  const Row rows[] = {
      {"CAM2_240517_134501_250.avi", 2024, 5, 17, 13, 45, 1, 250},
      {"CAM8_991231_235959_999.mp4", 2099, 12, 31, 23, 59, 59, 999},
      {"CAM1_240229_000000_000.avi", 2024, 2, 29, 0, 0, 0, 0},
      {"CAM1_230229_000000_000.avi", 0},  // 2023 is no leap year
      {"cam2_240517_134501_250.avi", 0},
      {"Cam2_240517_134501_250.avi", 0},
      {"CAM0_240517_134501_250.avi", 0},
      {"CAM9_240517_134501_250.avi", 0},
      {"CAMx_240517_134501_250.avi", 0},
      {"CAM2_240517_134501_25.avi", 0},    // first "." at 22
      {"CAM2_240517_134501_2500.avi", 0},  // first "." at 24
      {"CAM2_240517_134501_250", 0},       // no "."
      {"CAM2-240517_134501_250.avi", 0},
      {"CAM2_240517-134501_250.avi", 0},
      {"CAM2_240517_134501-250.avi", 0},
      {"CAM2_241317_134501_250.avi", 0},  // month 13
      {"CAM2_240017_134501_250.avi", 0},  // month 0
      {"CAM2_240500_134501_250.avi", 0},  // day 0
      {"CAM2_240431_134501_250.avi", 0},  // 31 April
      {"CAM2_240517_244501_250.avi", 0},  // hour 24
      {"CAM2_240517_136001_250.avi", 0},  // minute 60
      {"CAM2_240517_134560_250.avi", 0},  // second 60
      {"CAM2_2405AB_134501_250.avi", 0},
      {"CAM2_240517_13450x_250.avi", 0},
      {"CAM2_240517_134501_-01.avi", 0},  // negative millisecond
      {"CAM2_2405-1_134501_250.avi", 0},  // negative day
      {"CAM2_240517_134501_250.part.avi", 2024, 5, 17, 13, 45, 1, 250},
      {"CAM2_240517_134501_250.", 2024, 5, 17, 13, 45, 1, 250},
      {"CAM3_000101_000000_000.avi", 2000, 1, 1, 0, 0, 0, 0},
      {"CAM3_-10101_000000_000.avi", 1999, 1, 1, 0, 0, 0, 0},  // only the year may be negative
      {"CAM", 0},
      {"CAM1", 0},
      {"CA", 0},
      {"", 0},
      {".CAM2_240517_134501_250.avi", 0},
      {"CAM2.240517_134501_250.avi", 0},
      {"CAM2_240517_134501_250\xFF.avi", 0},
  };
  for (const Row& row : rows) {
    TDateTime expected = 0;
    if (row.year != 0) {
      TDateTime date = 0, time = 0;
      // A mistyped date in the table stops the test here instead of leaving a wrong expected
      // value.
      ASSERT_TRUE(TryEncodeDate(row.year, row.month, row.day, date)) << row.name;
      ASSERT_TRUE(TryEncodeTime(row.hour, row.minute, row.second, row.ms, time)) << row.name;
      expected = date + time;
    }
    EXPECT_EQ(DecodeVideoFileName(row.name), expected) << row.name;
  }
}

TEST(DecodeVideoFileName, AnyBytesAndLengthsGiveZeroWithoutFault) {
  uint32_t seed = 7;
  const std::string valid = "CAM2_240517_134501_250.avi";
  for (int round = 0; round < 5000; ++round) {
    // Lengths run from 0 to 26 and start over, so both the empty and the whole name come up. The
    // fixed start value of seed makes a failing round repeatable.
    std::string name = valid.substr(0, round % (valid.size() + 1));
    seed = seed * 1664525u + 1013904223u;
    if (!name.empty()) name[seed % name.size()] = static_cast<char>(seed >> 24);
    const TDateTime value = DecodeVideoFileName(name);
    if (value != 0) {
      // The lowest two-character year, -9, gives 1991, whose 1 January is day 33239, just above
      // the bound.
      EXPECT_GT(value, 33000) << name;  // years 1991 to 2099
    }
  }
  EXPECT_EQ(DecodeVideoFileName(std::string(100000, 'C')), 0);
  // The explicit length keeps what follows the zero byte; without it the string would end at CAM2.
  EXPECT_EQ(DecodeVideoFileName(std::string("CAM2\0_240517_134501_250.avi", 27)), 0);
}

}  // namespace
}  // namespace orvitel
