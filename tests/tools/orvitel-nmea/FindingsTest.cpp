// What a decoding says after its lines: each finding when the capture shows
// it, once, and none for a receiver read as it should be.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "NmeaCapture.h"
#include "NmeaDecoder.h"
#include "TestDates.h"

namespace orvitel::testing {
namespace {

std::string ReadCapture(const std::string& name) {
  std::ifstream in(std::string(ORVITEL_TEST_DATA) + "/nmea/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FindingsOf(const std::string& bytes, const DecoderOptions& options) {
  std::ostringstream out;
  NmeaDecoder decoder(out, options);
  // Byte by byte: a finding must not depend on how the reads cut the stream.
  for (char byte : bytes) decoder.Feed(&byte, 1);
  decoder.Finish();
  return decoder.Findings();
}

const std::string kGpFix = "$GPRMC,120000.00,A,5545.1,N,03737.5,E,0.5,,140326,,,A*";
const std::string kGpNoFix = "$GPRMC,120000.00,V,,,,,,,140326,,,N*";
const std::string kGnFix = "$GNRMC,120000.00,A,5545.1,N,03737.5,E,0.5,,140326,,,A,V*";
const std::string kGlFix = "$GLRMC,120000.00,A,5545.1,N,03737.5,E,0.5,,140326,,,A*";
const std::string kGpGga = "$GPGGA,120000.00,5545.1,N,03737.5,E,1,08,1.0,150.0,M,14.2,M,,*";
const std::string kGnGga = "$GNGGA,120000.00,5545.1,N,03737.5,E,1,12,0.8,150.0,M,14.2,M,,*";
const std::string kGpGsa = "$GPGSA,A,3,02,05,12,13,15,18,,,,,,,1.7,1.0,1.4*";

std::string FixOn(const char* ddmmyy, char status = 'A') {
  return std::string("$GPRMC,101500.00,") + status + ",5545.1,N,03737.5,E,32.4,184.2," + ddmmyy +
         ",,,A*";
}

std::string Noise(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes += static_cast<char>(0x80 | ((i * 37) & 0x7f));  // no CR or LF among them
  return bytes;
}

struct FindingCase {
  const char* Legend;
  std::string Bytes;
  std::vector<std::string> Talkers;
  bool Gga;
  TDateTime BuildDate;
  // The findings, in order, each by words it must hold.
  std::vector<std::vector<std::string>> Expected;
};

TEST(Findings, EachWhenTheCaptureShowsItAndNoneForAWellReadReceiver) {
  const TDateTime built = Day(2027, 1, 2);
  const std::vector<std::string> gp{"GP"};
  const std::vector<FindingCase> cases = {
      {"a GPS-only receiver, read as it should be",
       Capture({kGpFix, kGpGga, kGpGsa, kGpFix}),
       gp,
       true,
       built,
       {}},
      {"no bytes at all", "", gp, false, built, {}},
      {"a capture from a receiver on a window sill", ReadCapture("fix.nmea"), gp, true, built, {}},
      // Its one odd date (2016) is no matter here.
      {"a loose cable: damaged, but at the right rate",
       ReadCapture("damaged.nmea"),
       gp,
       false,
       0,
       {}},
      {"lines without checksums are no wrong rate",
       "\r\n$GPRMC,120000.00,A,5545.1,N,03737.5,E,0.5,,140326,,,A\r\n"
       "$GPRMC,120001.00,A,5545.1,N,03737.5,E,0.5,,140326,,,A\r\n",
       gp,
       false,
       built,
       {}},

      {"RMC only from GN",
       Capture({kGnFix, kGnFix}),
       gp,
       false,
       built,
       {{"the receiver sends RMC only as $GNRMC, which is not taken (taken: GP); decode with "
         "--talkers GN,GP, and set RmcTalkers=GN,GP in [GPS] for the program to take it"}}},
      {"RMC from two talkers, neither taken",
       Capture({kGnFix, kGlFix, kGnFix}),
       {"GP"},
       false,
       built,
       {{"only as $GNRMC and $GLRMC", "--talkers GN,GL,GP", "RmcTalkers=GN,GL,GP"}}},
      {"RMC partly from a talker not taken",
       Capture({kGpFix, kGnFix, kGnFix}),
       gp,
       false,
       built,
       {{"2 of 3 RMC sentences came as $GNRMC", "--talkers GN,GP"}}},
      {"a list of talkers taken is kept in the setting",
       Capture({kGnFix}),
       {"GL", "GP"},
       false,
       built,
       {{"(taken: GL,GP)", "RmcTalkers=GN,GL,GP"}}},
      {"any talker taken", Capture({kGnFix, kGnGga, kGlFix}), {"*"}, true, built, {}},
      {"a foreign RMC with a wrong checksum is no talker",
       Capture({kGpFix, kGnFix.substr(0, kGnFix.size() - 1) + "*00"}),
       gp,
       false,
       built,
       {}},

      {"GGA not shown",
       Capture({kGpFix, kGpGga, kGpFix, kGpGga}),
       gp,
       false,
       built,
       {{"2 GGA/GNS sentences of the talkers taken", "; --gga shows the values"}}},
      {"GGA only from a talker not taken, shown",
       Capture({kGpFix, kGnGga}),
       gp,
       true,
       built,
       {{"1 GGA/GNS sentence (", "none from the talkers taken (GP); --talkers GN,GP shows"}}},
      {"GGA only from a talker not taken, not shown",
       Capture({kGpFix, kGnGga}),
       gp,
       false,
       built,
       {{"; --gga --talkers GN,GP shows the values"}}},

      {"noise alone",
       "\r\n" + Noise(600),
       gp,
       false,
       built,
       {{"602 bytes came, but no sentence with a right checksum", "wrong baud rate",
         "Speed=auto in [GPS]"}}},
      {"a receiver at 9600 baud read at 4800",
       ReadCapture("wrong-rate.nmea"),
       gp,
       false,
       built,
       {{"no sentence with a right checksum", "1 line broken or too long", "wrong baud rate"}}},
      {"one good sentence in a sea of noise",
       Capture({kGpFix}) + Noise(2000),
       gp,
       false,
       built,
       {{"only 58 are in 1 sentence with a right checksum", "2000 bytes not text"}}},
      {"printable garbage broken into lines",
       "\r\n" + std::string(200, 'x') + "\rab\rcd\r" + std::string(150, 'y'),
       gp,
       false,
       built,
       {{"no sentence with a right checksum", "wrong baud rate"}}},

      {"dates of the 2019 rollover",
       Capture({FixOn("270507"), FixOn("270507")}),
       gp,
       false,
       built,
       {{"dates such as 2007-05-27, more than 512 weeks", "build date, 2027-01-02",
         "week-rollover fault", "takes 2007-05-27 as 2027-01-10", "WeekRollover=1"}}},
      {"a date of the 1999 rollover, its year in two digits",
       Capture({FixOn("111087")}),
       gp,
       false,
       built,
       {{"dates such as 2087-10-11, long after", "takes 2087-10-11 as 2027-01-10"}}},
      {"a receiver without a fix sends its firmware's date",
       Capture({FixOn("060180", 'V')}),
       gp,
       false,
       built,
       {}},
      {"a capture of last year", Capture({FixOn("140326")}), gp, false, built, {}},
      {"a capture of the build week", Capture({FixOn("300427")}), gp, false, Day(2027, 5, 1), {}},
      {"no build date to judge by", Capture({FixOn("270507")}), gp, false, 0, {}},

      {"each finding once, in a fixed order",
       Capture({kGnFix, FixOn("270507"), kGpGga, kGnFix, FixOn("270507"), kGpGga}),
       gp,
       false,
       built,
       {{"2 of 4 RMC sentences came as $GNRMC"}, {"week-rollover"}, {"--gga shows"}}},
  };
  for (const FindingCase& c : cases) {
    SCOPED_TRACE(c.Legend);
    DecoderOptions options;
    options.Talkers = c.Talkers;
    options.ShowGga = c.Gga;
    options.BuildDate = c.BuildDate;
    const std::vector<std::string> lines = FindingsOf(c.Bytes, options);
    ASSERT_EQ(lines.size(), c.Expected.size()) << (lines.empty() ? "" : lines.front());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].rfind("orvitel-nmea: ", 0), 0u) << lines[i];
      for (const std::string& words : c.Expected[i])
        EXPECT_NE(lines[i].find(words), std::string::npos) << lines[i] << "\nlacks: " << words;
    }
  }
}

}  // namespace
}  // namespace orvitel::testing
