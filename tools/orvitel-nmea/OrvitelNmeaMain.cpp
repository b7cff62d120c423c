// orvitel-nmea [--talkers LIST] [--gga] [FILE | -]: what the reader makes of
// a receiver's output, and what that suggests about the receiver.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "NmeaDecoder.h"
#include "ToolPlatform.h"
#include "app/BuildDate.h"
#include "core/FileSystem.h"
#include "gps/RmcTalkers.h"

namespace {

const char kUsage[] =
    "usage: orvitel-nmea [--talkers LIST] [--gga] [FILE]\n"
    "Decodes NMEA bytes from FILE (or standard input, also for \"-\") as the\n"
    "receiver does and prints one line per RMC sentence handed to the parser,\n"
    "one per broken line, and a summary. LIST names the talkers whose RMC\n"
    "sentences are taken, as the RmcTalkers setting does (default GP; \"*\"\n"
    "takes any talker). --gga adds a line per GGA or GNS sentence of those\n"
    "talkers and changes no other line.\n";

const char kColumns[] =
    "Lines (OFFSET: bytes read so far, through the byte that ended the event):\n"
    "  RMC OFFSET STATUS VALID TIME SPEED COURSE\n"
    "      STATUS: the reader's status after it (2 no data yet, 3 no fix, 4 fix,\n"
    "      5 bad data); VALID: 1 when the receiver marks the fix\n"
    "      valid (A); TIME: the GPS date and time (UTC); SPEED: km/h; COURSE: degrees.\n"
    "      The fields are the last ones taken: a sentence with no date or time\n"
    "      leaves them as they were.\n"
    "  CHECKSUM OFFSET  an RMC sentence whose checksum is wrong or missing: ignored\n"
    "  BAD OFFSET       a broken line (CR without LF, or too long): bad data\n"
    "  END BYTES SENTENCES COMPLETE  bytes read, RMC sentences parsed, of which\n"
    "      complete; then what was dropped and why. The text before the first\n"
    "      line end is dropped, as by a port opened in the middle of a sentence.\n"
    "With --gga:\n"
    "  GGA OFFSET TIME QUALITY SATELLITES HDOP ALTITUDE\n"
    "  GNS OFFSET TIME - SATELLITES HDOP ALTITUDE\n"
    "      TIME: hh:mm:ss (UTC); QUALITY: the fix quality digit (0 none, 1 GPS,\n"
    "      2 differential, 4 RTK fixed, 5 RTK float, 6 estimated; GNS has none);\n"
    "      SATELLITES: in use; ALTITUDE: metres above mean sea level. \"-\" is a\n"
    "      field that is empty or malformed.\n"
    "  GGA OFFSET CHECKSUM  (or GNS) its checksum is wrong or missing: ignored\n"
    "After the decoding, standard error says once each what the capture suggests\n"
    "and the setting that mends it: RMC from talkers not taken; bytes that look\n"
    "read at the wrong baud rate; dates of the GPS week-rollover fault (more\n"
    "than 512 weeks before the build date, or a two-digit year of the last\n"
    "century), which the program moves forward with WeekRollover=1 while the\n"
    "RMC lines keep the date as sent; GGA or GNS sentences not shown. Findings\n"
    "do not change the exit status.\n";

int Usage(int status) {
  std::fputs(kUsage, stderr);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments as typed, in the tools' text.
  std::vector<std::string> typed = orvitel::tools::StartTool(argc, argv);
  std::vector<char*> args{argv[0]};
  for (std::string& arg : typed) args.push_back(arg.data());
  args.push_back(nullptr);
  argc = static_cast<int>(typed.size() + 1);
  argv = args.data();
  orvitel::DecoderOptions options;
  options.BuildDate = orvitel::ProgramBuildDate();
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kColumns, stdout);
      return 0;
    }
    if (arg == "--talkers") {
      if (i + 1 == argc) return Usage(2);
      const auto list = orvitel::ParseRmcTalkers(argv[++i]);
      if (!list) {
        orvitel::tools::WriteFormatted(
            stderr, "orvitel-nmea: not a list of two-letter talker IDs: %s\n", argv[i]);
        return 2;
      }
      options.Talkers = *list;
    } else if (arg == "--gga") {
      options.ShowGga = true;
    } else if (path == nullptr) {
      path = argv[i];
    } else {
      return Usage(2);
    }
  }
  // Bytes in and lines out exactly, without CR LF translation.
  orvitel::SetBinaryStdio();
  FILE* in = stdin;
  if (path != nullptr && std::strcmp(path, "-") != 0) {
    in = orvitel::OpenFile(path, orvitel::FileOpenMode::Read);
    if (!in) {
      orvitel::tools::WriteFormatted(stderr, "orvitel-nmea: cannot open %s: %s\n", path,
                                     std::strerror(errno));
      return 2;
    }
  }
  orvitel::NmeaDecoder decoder(std::cout, options);
  char chunk[4096];
  std::size_t n;
  // Output that cannot be written ends the run: nobody reads the rest.
  while (std::cout && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0) decoder.Feed(chunk, n);
  const bool failed = std::ferror(in) != 0;
  if (in != stdin) std::fclose(in);
  decoder.Finish();
  std::cout.flush();
  if (!std::cout) {
    std::fprintf(stderr, "orvitel-nmea: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  if (failed) {
    std::fprintf(stderr, "orvitel-nmea: read error\n");
    return 2;
  }
  // Judged on the whole capture only.
  for (const std::string& line : decoder.Findings())
    orvitel::tools::WriteFormatted(stderr, "%s\n", line.c_str());
  return 0;
}
