// The terminal's lines follow changes of the receiver, not the ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gps/GpsStatus.h"
#include "platform/posix/TerminalReport.h"

namespace orvitel {
namespace {

PosixPortAttempt Opened(const std::string& device) { return {device, 4800, "", false}; }
PosixPortAttempt Refused(const std::string& device, const std::string& why) {
  return {device, 4800, why, false};
}

TEST(TerminalReport, SaysEachChangeOnceHoweverManyTicksShowIt) {
  struct Step {
    const char* Legend;
    ReceiverView View;
    std::vector<std::string> Lines;
  };
  const PosixPortAttempt open = Opened("/dev/ttyUSB0");
  const PosixPortAttempt gone = Refused("/dev/ttyUSB0", "No such file or directory");
  const PosixPortAttempt denied = Refused("/dev/ttyUSB0", "Permission denied");
  const std::string reading = "orvitel: reading the receiver on /dev/ttyUSB0 at 4800 baud\n";
  const std::string missing =
      "orvitel: cannot open the receiver's port /dev/ttyUSB0: No such file or directory; trying "
      "again every 2 s\n";
  const Step steps[] = {
      {"before the reader has tried", {std::nullopt, false, gsStarting}, {}},
      {"the port opens", {open, false, gsNoData}, {reading}},
      {"reopened after a silence", {open, false, gsNoData}, {}},
      {"the fix comes", {open, true, gsFixOk}, {"orvitel: GPS fix acquired\n"}},
      {"and stays", {open, true, gsFixOk}, {}},
      {"the receiver loses it",
       {open, false, gsNoFix},
       {"orvitel: GPS fix lost: the receiver reports no fix\n"}},
      {"unplugged", {gone, false, gsBadPort}, {missing}},
      {"every retry fails alike", {gone, false, gsBadPort}, {}},
      {"another reason",
       {denied, false, gsBadPort},
       {"orvitel: cannot open the receiver's port /dev/ttyUSB0: Permission denied; trying again "
        "every 2 s\n"}},
      {"plugged in with a fix at once",
       {open, true, gsFixOk},
       {reading, "orvitel: GPS fix acquired\n"}},
      {"silent for 2 s", {open, false, gsFixOk}, {"orvitel: GPS fix lost: no new fix for 2 s\n"}},
  };
  TerminalReport report;
  for (const Step& step : steps) {
    EXPECT_EQ(report.Changes(step.View), step.Lines) << step.Legend;
    EXPECT_TRUE(report.Changes(step.View).empty()) << step.Legend << ", the next tick";
  }
}

TEST(TerminalReport, APortTheSettingsCannotOpenIsNotRetriedInWords) {
  const PosixPortAttempt noDevice = {"", 4800, "Port=abc names no device", true};
  EXPECT_EQ(PortLine(noDevice),
            "orvitel: cannot open the receiver's port: Port=abc names no device; mend the "
            "settings file and start again\n");
  EXPECT_EQ(PortLine({"/dev/ttyS0", -2, "", false}),
            "orvitel: reading the receiver on /dev/ttyS0 with the line settings it has\n");
}

TEST(TerminalReport, WhileTheRateIsHuntedThePortIsSaidOnceAndEachFindingOnce) {
  TerminalReport report;
  const ReceiverView at4800{Opened("/dev/ttyUSB0"), false, gsNoData};
  ReceiverView at9600 = at4800;
  at9600.Port->BaudRate = 9600;
  ReceiverFindings found{true, {}, 0};
  EXPECT_EQ(report.Changes(at4800, found),
            std::vector<std::string>{
                "orvitel: reading the receiver on /dev/ttyUSB0 and finding its baud rate\n"});
  EXPECT_TRUE(report.Changes(at9600, found).empty()) << "the next rate tried";

  ReaderNote rate;
  rate.Kind = ReaderNoteKind::BaudRateFound;
  rate.BaudRate = 9600;
  ReaderNote talker;
  talker.Kind = ReaderNoteKind::ForeignTalker;
  talker.Talker = "GN";
  talker.Setting = "GN,GP";
  ReaderNote rollover;
  rollover.Kind = ReaderNoteKind::RolloverMapped;
  TryEncodeDate(2007, 5, 19, rollover.SentDate);
  TryEncodeDate(2027, 1, 2, rollover.TakenDate);
  found.Notes = {rate, talker};
  found.NoteCount = 2;
  EXPECT_EQ(report.Changes(at9600, found),
            (std::vector<std::string>{
                "orvitel: the receiver talks at 9600 baud\n",
                "orvitel: the receiver sends RMC only as $GNRMC, which is not taken; set "
                "RmcTalkers=GN,GP in [GPS]\n"}));
  EXPECT_TRUE(report.Changes(at9600, found).empty());
  // The oldest notes may have gone from the few kept; the new one is said.
  found.Notes = {rollover};
  found.NoteCount = 3;
  EXPECT_EQ(report.Changes(at9600, found),
            std::vector<std::string>{
                "orvitel: the receiver reports 2007-05-19, a date older than this program (GPS "
                "week-rollover fault); taking it as 2027-01-02\n"});
}

}  // namespace
}  // namespace orvitel
