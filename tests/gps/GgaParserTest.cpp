// GGA and GNS as current receivers send them, written by hand from the chip
// makers' published formats.

#include <gtest/gtest.h>

#include <ostream>

#include "gps/GgaParser.h"

namespace orvitel {

std::ostream& operator<<(std::ostream& out, const GgaValues& v) {
  auto show = [&out](const char* name, const auto& value) {
    out << name << " ";
    if (value)
      out << *value;
    else
      out << "-";
    out << "; ";
  };
  show("time", v.TimeOfDay);
  show("quality", v.FixQuality);
  show("satellites", v.Satellites);
  show("hdop", v.Hdop);
  show("altitude", v.Altitude);
  return out;
}

namespace {

std::optional<TDateTime> Time(int hour, int minute, int second) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, value));
  return value;
}

TEST(GgaParser, CurrentReceiversSentences) {
  struct Case {
    const char* Legend;
    const char* Sentence;
    GgaValues Want;
  } cases[] = {
      {"u-blox M8, 4.10: GN talker, 3D fix",
       "$GNGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*45",
       {Time(9, 27, 25), 1, 8, 1.01, 499.6}},
      {"u-blox F9P: RTK fixed, differential age and station",
       "$GNGGA,101542.00,5232.47619,N,01323.83311,E,4,12,0.58,41.253,M,39.612,M,1.0,0000*5B",
       {Time(10, 15, 42), 4, 12, 0.58, 41.253}},
      {"u-blox without a fix: quality 0, no altitude",
       "$GNGGA,083600.00,,,,,0,00,99.99,,,,,,*75",
       {Time(8, 36, 0), 0, 0, 99.99, std::nullopt}},
      {"MediaTek MT3339: below sea level",
       "$GPGGA,064951.000,3130.5126,N,03524.1283,E,1,09,0.88,-412.3,M,19.2,M,,*40",
       {Time(6, 49, 51), 1, 9, 0.88, -412.3}},
      {"SiRF star IV: quality 1, 07 in use",
       "$GPGGA,161229.487,3723.2475,N,12158.3416,W,1,07,1.0,9.0,M,,,,0000*18",
       {Time(16, 12, 29), 1, 7, 1.0, 9.0}},
      {"Quectel L76: GN talker",
       "$GNGGA,013732.000,3150.7238,N,11711.7278,E,1,11,0.86,62.8,M,0.0,M,,*70",
       {Time(1, 37, 32), 1, 11, 0.86, 62.8}},
      {"Quectel LC29H, 4.11: RTK float",
       "$GNGGA,221102.000,5546.48512,N,03737.13345,E,5,31,0.51,182.310,M,14.352,M,1.0,1234*59",
       {Time(22, 11, 2), 5, 31, 0.51, 182.31}},
      {"an altitude in feet is no altitude in metres",
       "$GPGGA,120000.00,5540.1234,N,03736.5678,E,1,05,2.3,1200.0,F,,,,*0D",
       {Time(12, 0, 0), 1, 5, 2.3, std::nullopt}},
      {"garbled fields with a good checksum give nothing",
       "$GPGGA,1200xx.00,5540.1234,N,03736.5678,E,9,123,1e5,12A.0,M,,,,*34",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseGga(c.Sentence), c.Want) << c.Legend;
  EXPECT_EQ(ParseGga("$GNGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*46"),
            std::nullopt)
      << "a wrong checksum";
}

TEST(GgaParser, GnsHasModeLettersInsteadOfAQuality) {
  EXPECT_EQ(ParseGns("$GNGNS,092725.00,4717.11399,N,00833.91590,E,AAAN,14,0.82,499.6,48.0,,,V*1D"),
            (GgaValues{Time(9, 27, 25), std::nullopt, 14, 0.82, 499.6}))
      << "u-blox, 4.10, with the navigation status";
  EXPECT_EQ(ParseGns("$GNGNS,064951.000,2307.1256,N,12016.4438,E,AA,16,0.67,27.9,16.1,,*62"),
            (GgaValues{Time(6, 49, 51), std::nullopt, 16, 0.67, 27.9}))
      << "MediaTek, GPS and GLONASS";
}

}  // namespace
}  // namespace orvitel
