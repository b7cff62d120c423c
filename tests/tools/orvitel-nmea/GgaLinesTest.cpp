// The GGA and GNS lines of a decoding: what each sentence's fields show, and
// that asking for them changes no other line.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "NmeaCapture.h"
#include "NmeaDecoder.h"

namespace orvitel::testing {
namespace {

std::string Decode(const std::string& bytes, const DecoderOptions& options) {
  std::ostringstream out;
  NmeaDecoder decoder(out, options);
  decoder.Feed(bytes.data(), bytes.size());
  decoder.Finish();
  return out.str();
}

std::vector<std::string> LinesOf(const std::string& text, bool withGga) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const bool gga = line.rfind("GGA ", 0) == 0 || line.rfind("GNS ", 0) == 0;
    if (withGga || !gga) lines.push_back(line);
  }
  return lines;
}

DecoderOptions WithGga(std::vector<std::string> talkers = {"GP"}) {
  DecoderOptions options;
  options.Talkers = std::move(talkers);
  options.ShowGga = true;
  return options;
}

struct GgaCase {
  const char* Legend;
  std::string Sentence;  // summed unless it ends in its own digits
  std::vector<std::string> Talkers;
  const char* Line;  // after the offset; nullptr: no GGA/GNS line
};

TEST(GgaLines, ShowEachFieldOrADashForOneMissing) {
  const std::vector<GgaCase> cases = {
      {"a fix",
       "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*",
       {"GP"},
       "09:27:25 1 8 1.010000 499.600000"},
      {"below sea level",
       "$GPGGA,061500,3126.0,N,03525.0,E,2,11,0.7,-392.5,M,18.0,M,,*",
       {"GP"},
       "06:15:00 2 11 0.700000 -392.500000"},
      {"no fix yet: empty fields", "$GPGGA,,,,,,0,00,99.99,,,,,,*", {"GP"}, "- 0 0 99.990000 -"},
      {"altitude in another unit",
       "$GPGGA,092725.00,4717.1,N,00833.9,E,1,08,1.01,499.6,F,,,,*",
       {"GP"},
       "09:27:25 1 8 1.010000 -"},
      {"garbled numbers",
       "$GPGGA,0927x5,4717.1,N,00833.9,E,9,1a,1..0,4e2,M,,,,*",
       {"GP"},
       "- - - - -"},
      {"GNS has no quality",
       "$GPGNS,092725.00,4717.11399,N,00833.91590,E,AAN,08,1.01,499.6,48.0,,,V*",
       {"GP"},
       "09:27:25 - 8 1.010000 499.600000"},
      {"a wrong checksum",
       "$GPGGA,092725.00,4717.1,N,00833.9,E,1,08,1.01,499.6,M,,,,*00",
       {"GP"},
       "CHECKSUM"},
      {"a talker not taken",
       "$GNGGA,092725.00,4717.1,N,00833.9,E,1,08,1.01,499.6,M,,,,*",
       {"GP"},
       nullptr},
      {"any talker taken",
       "$GNGNS,092725.00,4717.1,N,00833.9,E,AA,12,0.8,151.3,14.2,,,V*",
       {"*"},
       "09:27:25 - 12 0.800000 151.300000"},
  };
  for (const GgaCase& c : cases) {
    SCOPED_TRACE(c.Legend);
    const std::string bytes = Capture({c.Sentence});
    const std::vector<std::string> lines = LinesOf(Decode(bytes, WithGga(c.Talkers)), true);
    // The line, the end and the summary.
    if (c.Line == nullptr) {
      EXPECT_EQ(lines.size(), 2u);
      continue;
    }
    ASSERT_EQ(lines.size(), 3u);
    const std::string type = Summed(c.Sentence).substr(3, 3);
    // The sentence is cut at its LF: the offset is the whole capture's size.
    EXPECT_EQ(lines[0], type + " " + std::to_string(bytes.size()) + " " + c.Line);
  }
}

std::string ReadCapture(const std::string& name) {
  std::ifstream in(std::string(ORVITEL_TEST_DATA) + "/nmea/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whoever reads today's decodings (the recorded expected outputs among them)
// finds every line where it was, with or without the new ones.
TEST(GgaLines, AddNoOtherLineAndChangeNone) {
  for (const char* name : {"fix.nmea", "damaged.nmea", "mixed-talkers.nmea", "shell-drive.nmea"}) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadCapture(name);
    ASSERT_FALSE(bytes.empty());
    for (const std::vector<std::string>& talkers :
         {std::vector<std::string>{"GP"}, std::vector<std::string>{"GN", "GP"}}) {
      DecoderOptions plain;
      plain.Talkers = talkers;
      const std::string without = Decode(bytes, plain);
      const std::string with = Decode(bytes, WithGga(talkers));
      EXPECT_EQ(LinesOf(with, false), LinesOf(without, true));
    }
  }
}

}  // namespace
}  // namespace orvitel::testing
