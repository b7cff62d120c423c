// RMC as current receivers send it under NMEA 4.10 and 4.11: a mode
// indicator after the magnetic variation and, in 4.11, a navigation status
// after that. Written by hand from the chip makers' published formats. The
// fields the parser reads keep their places, so the new ones change nothing:
// the status letter alone decides validity, whatever the mode says.

#include <gtest/gtest.h>

#include <cmath>

#include "ReaderFixture.h"
#include "gps/RmcParser.h"

namespace orvitel::testing {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, time));
  return date + time;
}

TEST(RmcCurrentReceivers, TheFieldsReadKeepTheirMeaning) {
  struct Case {
    const char* Legend;
    const char* Sentence;
    bool Valid;
    TDateTime Time;
    double Knots;
    double Course;
    bool HasPosition;
  } cases[] = {
      {"u-blox M8, NMEA 4.10: mode A, navigation status V",
       "$GNRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091226,,,A,V*35", true,
       At(2026, 12, 9, 8, 35, 59), 0.004, 77.52, true},
      {"u-blox, 4.11 without a fix: every value empty but the date",
       "$GNRMC,083600.00,V,,,,,,,091226,,,N,V*1A", false, At(2026, 12, 9, 8, 36, 0), 0, 0, false},
      {"u-blox F9P, RTK fixed: mode R, no course when standing",
       "$GNRMC,101542.00,A,5232.47619,N,01323.83311,E,0.021,,150626,,,R,V*01", true,
       At(2026, 6, 15, 10, 15, 42), 0.021, 0, true},
      {"u-blox, dead reckoning only: mode E, status A",
       "$GNRMC,101543.00,A,5232.47700,N,01323.83400,E,24.300,181.20,150626,,,E,V*3B", true,
       At(2026, 6, 15, 10, 15, 43), 24.3, 181.2, true},
      {"MediaTek MT3339, 4.10: magnetic variation and mode D",
       "$GNRMC,064951.000,A,2307.1256,N,12016.4438,E,0.03,165.48,260426,3.05,W,D*35", true,
       At(2026, 4, 26, 6, 49, 51), 0.03, 165.48, true},
      {"MediaTek at a cold start: its default date, mode N",
       "$GPRMC,235947.799,V,,,,,0.00,0.00,050180,,,N*48", false, At(2080, 1, 5, 23, 59, 47), 0, 0,
       false},
      {"SiRF star IV: milliseconds, mode A",
       "$GPRMC,161229.487,A,3723.2475,N,12158.3416,W,0.13,309.62,120526,,,A*78", true,
       At(2026, 5, 12, 16, 12, 29), 0.13, 309.62, true},
      {"Quectel L76, 4.10: GN talker, mode A, status V",
       "$GNRMC,013732.000,A,3150.7238,N,11711.7278,E,0.00,0.00,220426,,,A,V*0A", true,
       At(2026, 4, 22, 1, 37, 32), 0, 0, true},
      {"Quectel LC29H, 4.11: mode F (RTK float)",
       "$GNRMC,221102.000,A,5546.48512,N,03737.13345,E,34.512,95.87,311226,,,F,V*30", true,
       At(2026, 12, 31, 22, 11, 2), 34.512, 95.87, true},
  };
  for (const Case& c : cases) {
    const RmcParse parse = ParseRmc(c.Sentence);
    EXPECT_EQ(parse.Outcome, RmcOutcome::Complete) << c.Legend;
    EXPECT_EQ(parse.Valid, c.Valid) << c.Legend;
    EXPECT_NEAR(parse.Date + parse.TimeOfDay, c.Time, 1e-9) << c.Legend;
    EXPECT_NEAR(static_cast<double>(parse.Speed), c.Knots * 1.852, 1e-9) << c.Legend;
    EXPECT_NEAR(static_cast<double>(parse.Course), c.Course, 1e-9) << c.Legend;
    EXPECT_EQ(parse.HasPosition, c.HasPosition) << c.Legend;

    // Through a reader that takes both talkers: the status follows the letter.
    FakeReaderPlatform platform;
    TComPortThread reader(true, kPort, 4800, platform, RmcTalkers({"GN", "GP"}));
    std::string buffer = std::string("\r\n") + c.Sentence + "\r\n";
    reader.ProcessBuffer(buffer);
    EXPECT_EQ(reader.FStatus.load(), c.Valid ? gsFixOk : gsNoFix) << c.Legend;
  }
}

TEST(RmcCurrentReceivers, AColdStartDefaultDateIsMovedButNotToldAsAFault) {
  FakeReaderPlatform platform;
  TComPortThread reader(true, kPort, 4800, platform);
  TDateTime build = 0;
  TryEncodeDate(2027, 1, 2, build);
  reader.MapRolloverDates(build);
  reader.ParseRMC("$GPRMC,235947.799,V,,,,,0.00,0.00,050180,,,N*48");
  EXPECT_GE(reader.Fix().Sample.GpsTime, build - 4);
  EXPECT_TRUE(reader.TakeNotes().empty());
}

}  // namespace
}  // namespace orvitel::testing
