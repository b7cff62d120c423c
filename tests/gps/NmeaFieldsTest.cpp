#include <gtest/gtest.h>

#include <string>

#include "gps/NmeaFields.h"

namespace orvitel::testing {
namespace {

TEST(NmeaFields, GetFieldTakesTextBetweenCommas) {
  struct Case {
    const char* Text;
    int N;
    const char* Expected;
  };
  const Case cases[] = {
      {"$GPRMC,1,A,,x", 0, "$GPRMC"}, {"$GPRMC,1,A,,x", 1, "1"},
      {"$GPRMC,1,A,,x", 3, ""},       {"$GPRMC,1,A,,x", 4, ""},  // last field: no comma after it
      {"$GPRMC,1,A,,x", 9, ""},       {"", 0, ""},
      {"no commas", 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetField(c.Text, c.N), c.Expected) << c.Text << " field " << c.N;
  }
}

TEST(NmeaFields, HexDigitAcceptsOnlyDigitsAndUpperCase) {
  EXPECT_EQ(HexDigit('0'), 0);
  EXPECT_EQ(HexDigit('9'), 9);
  EXPECT_EQ(HexDigit('A'), 10);
  EXPECT_EQ(HexDigit('F'), 15);
  for (char c : {'a', 'f', 'G', '*', ' ', '\0', '\xff'}) EXPECT_EQ(HexDigit(c), 255) << int(c);
}

TEST(NmeaFields, ChecksumIsTheExclusiveOrBetweenDollarAndStar) {
  struct Case {
    const char* Legend;
    std::string Sentence;
    bool Matches;
  };
  const std::string rmc = "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C";
  const Case cases[] = {
      {"RMC", rmc, true},
      {"another talker", "$GNRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*72",
       true},
      {"another type", "$GPGGA,093015.50,5540.1234,N,03736.5678,E,1,08,0.9,120.0,M,,,,*3B", true},
      {"the first character is not summed", "#" + rmc.substr(1), true},
      {"wrong sum", rmc.substr(0, rmc.size() - 1) + "D", false},
      {"one character changed", "$GPRMC,093016" + rmc.substr(13), false},
      {"lower-case hex", rmc.substr(0, rmc.size() - 1) + "c", false},
      {"no star", rmc.substr(0, rmc.size() - 3) + "A6C", false},
      {"one digit", rmc.substr(0, rmc.size() - 1), false},
      {"a blank after the digits", rmc + " ", false},
      {"a CR after the digits", rmc + "\r", false},
      {"nothing but the frame", "$*00", true},
      {"too short for a frame", "00", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(ChecksumMatches(c.Sentence), c.Matches) << c.Legend;
}

}  // namespace
}  // namespace orvitel::testing
