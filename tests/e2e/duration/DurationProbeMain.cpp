// Prints the duration the header readers find in each named video, one line
// each: seconds with six decimals, or "unknown". The end-to-end test holds it
// against ffprobe.

#include <cstdio>

#include "video/VideoDuration.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (const auto seconds = orvitel::VideoDurationSeconds(argv[i])) {
      std::printf("%.6f\n", *seconds);
    } else {
      std::printf("unknown\n");
    }
  }
  return 0;
}
