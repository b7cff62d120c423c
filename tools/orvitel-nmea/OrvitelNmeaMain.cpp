// orvitel-nmea [FILE | -]: what the reader makes of a receiver's output.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "NmeaDecoder.h"
#include "core/FileSystem.h"

int main(int argc, char** argv) {
  if (argc > 2 ||
      (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0))) {
    std::fprintf(stderr,
                 "usage: orvitel-nmea [FILE]\n"
                 "Decodes NMEA bytes from FILE (or standard input, also for \"-\") as the\n"
                 "receiver does and prints one line per $GPRMC handed to the parser,\n"
                 "one per broken line, and a summary.\n");
    return argc > 2 ? 2 : 0;
  }
  // Bytes in and lines out exactly, without CR LF translation.
  orvitel::SetBinaryStdio();
  FILE* in = stdin;
  if (argc == 2 && std::strcmp(argv[1], "-") != 0) {
    in = std::fopen(argv[1], "rb");
    if (!in) {
      std::fprintf(stderr, "orvitel-nmea: cannot open %s: %s\n", argv[1], std::strerror(errno));
      return 2;
    }
  }
  orvitel::NmeaDecoder decoder(std::cout);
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
