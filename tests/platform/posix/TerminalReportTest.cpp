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

}  // namespace
}  // namespace orvitel
