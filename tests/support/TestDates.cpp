#include "TestDates.h"

#include <gtest/gtest.h>

namespace orvitel::testing {

TDateTime Day(int year, int month, int day) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, value)) << year << "-" << month << "-" << day;
  return value;
}

}  // namespace orvitel::testing
