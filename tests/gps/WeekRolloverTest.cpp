#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ReaderFixture.h"
#include "TestDates.h"
#include "gps/NmeaFields.h"
#include "gps/RmcParser.h"
#include "gps/WeekRollover.h"

namespace orvitel::testing {
namespace {

// An RMC sentence whose date field is as given, with its checksum.
std::string RmcOn(const std::string& ddmmyy) {
  const std::string body = "GPRMC,120000.00,A,5540.1234,N,03736.5678,E,0.0,0.0," + ddmmyy + ",,,A";
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[4];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

// The date field as a receiver sends it, read as the parser reads it, then
// as the reader takes it.
TEST(WeekRollover, DatesOlderThanTheBuildMoveOnByWholePeriodsAndNoOthers) {
  const TDateTime build2027 = Day(2027, 1, 2);
  struct Case {
    const char* Legend;
    TDateTime Build;
    const char* Sent;
    TDateTime Taken;
  } cases[] = {
      {"the 2019 rollover's fault: one period back", build2027, "190507", Day(2027, 1, 2)},
      {"the 1999 rollover's fault: two periods back, and 1987 is read as 2087", build2027, "031087",
       Day(2027, 1, 2)},
      {"on the 2019 rollover day, 1999 sent as 99 is read as 2099", Day(2019, 4, 10), "220899",
       Day(2019, 4, 7)},
      {"1999 sent as -1", Day(2019, 4, 10), "2208-1", Day(2019, 4, 7)},
      {"on the 1999 rollover day, the GPS epoch sent as 80", Day(1999, 8, 25), "060180",
       Day(1999, 8, 22)},
      {"a day after the build", build2027, "030127", Day(2027, 1, 3)},
      {"the build day less the slack", build2027, "291226", Day(2026, 12, 29)},
      {"one day earlier still", build2027, "281226", Day(2026, 12, 28) + kRolloverDays},
      {"a date well ahead but inside the 1024 weeks", build2027, "010645", Day(2045, 6, 1)},
      {"no build date: nothing moves", 0, "190507", Day(2007, 5, 19)},
  };
  for (const Case& c : cases) {
    const RmcParse parse = ParseRmc(RmcOn(c.Sent));
    ASSERT_TRUE(parse.HasDate) << c.Legend;
    EXPECT_EQ(MapRolloverDate(parse.Date, c.Build), c.Taken)
        << c.Legend << ": " << NoteDate(MapRolloverDate(parse.Date, c.Build));
  }
}

TEST(WeekRollover, TheReaderTakesTheMovedDateAndNotesOnlyTheFirst) {
  SuspendedReader r;
  r.Reader.MapRolloverDates(Day(2027, 1, 2));
  r.Reader.ParseRMC(RmcOn("190507"));
  r.Reader.ParseRMC(RmcOn("200507"));
  EXPECT_EQ(r.Reader.Fix().Sample.GpsTime, Day(2027, 1, 3) + 0.5);
  const std::vector<ReaderNote> notes = r.Reader.TakeNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].Kind, ReaderNoteKind::RolloverMapped);
  EXPECT_EQ(notes[0].SentDate, Day(2007, 5, 19));
  EXPECT_EQ(notes[0].TakenDate, Day(2027, 1, 2));

  // A receiver with a right date is left alone and nothing is noted.
  SuspendedReader right;
  right.Reader.MapRolloverDates(Day(2024, 1, 1));
  right.Reader.ParseRMC(kGoodRmc);
  EXPECT_EQ(right.Reader.Fix().Sample.GpsTime,
            Day(2025, 3, 15) + (9 * 3600 + 30 * 60 + 15) / 86400.0);
  EXPECT_TRUE(right.Reader.TakeNotes().empty());
}

}  // namespace
}  // namespace orvitel::testing
