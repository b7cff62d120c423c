// orvitel-nmea [--talkers LIST] [FILE | -]: what the reader makes of a
// receiver's output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "NmeaDecoder.h"
#include "ToolPlatform.h"
#include "core/FileSystem.h"
#include "gps/RmcTalkers.h"

namespace {

int Usage(int status) {
  std::fprintf(stderr,
               "usage: orvitel-nmea [--talkers LIST] [FILE]\n"
               "Decodes NMEA bytes from FILE (or standard input, also for \"-\") as the\n"
               "receiver does and prints one line per RMC sentence handed to the parser,\n"
               "one per broken line, and a summary. LIST names the talkers whose RMC\n"
               "sentences are taken, as the RmcTalkers setting does (default GP).\n");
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
  std::vector<std::string> talkers{"GP"};
  const char* path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") return Usage(0);
    if (arg == "--talkers") {
      if (i + 1 == argc) return Usage(2);
      const auto list = orvitel::ParseRmcTalkers(argv[++i]);
      if (!list) {
        orvitel::tools::WriteFormatted(
            stderr, "orvitel-nmea: not a list of two-letter talker IDs: %s\n", argv[i]);
        return 2;
      }
      talkers = *list;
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
  orvitel::NmeaDecoder decoder(std::cout, talkers);
  char chunk[4096];
  std::size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) decoder.Feed(chunk, n);
  const bool failed = std::ferror(in) != 0;
  if (in != stdin) std::fclose(in);
  decoder.Finish();
  std::cout.flush();
  if (failed) {
    std::fprintf(stderr, "orvitel-nmea: read error\n");
    return 2;
  }
  return 0;
}
