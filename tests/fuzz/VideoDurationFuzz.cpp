// The container readers on any bytes: hostile headers, files cut anywhere,
// sizes that lie. The input is the file. Properties:
// - nothing crashes, and no read leaves the buffer (AddressSanitizer: the
//   source holds exactly the input, on the heap);
// - nothing is allocated on a size the file states: no allocation larger
//   than kLargestAllocation while a reader runs;
// - a length is a real length of time, its basis says where it came from,
//   and reading again gives the same answer;
// - a cut never lengthens what is counted: an AVI's frames counted in the
//   file cut at a quarter, half and three quarters are at most the whole
//   file's. (Matroska and fragmented MP4 take the last cluster's or
//   fragment's own timestamps, which a hostile file may make go backwards.)
#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Check.h"
#include "video/VideoDuration.h"

namespace {

constexpr std::size_t kLargestAllocation = 4096;
bool gWatchingAllocations = false;

// Reads copy from a buffer of exactly the input's bytes.
class ExactSource : public orvitel::ByteSource {
 public:
  ExactSource(const uint8_t* data, std::size_t size) : FBytes(data, data + size) {}

  uint64_t Size() const override { return FBytes.size(); }

  std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) override {
    if (offset >= FBytes.size()) return 0;
    const std::size_t copied =
        static_cast<std::size_t>(std::min<uint64_t>(count, FBytes.size() - offset));
    std::memcpy(buffer, FBytes.data() + offset, copied);
    return copied;
  }

 private:
  std::vector<uint8_t> FBytes;
};

orvitel::DurationReading Read(const uint8_t* data, std::size_t size) {
  ExactSource source(data, size);
  gWatchingAllocations = true;
  const orvitel::DurationReading reading = orvitel::ReadVideoDuration(source);
  gWatchingAllocations = false;
  return reading;
}

bool IsAvi(const uint8_t* data, std::size_t size) {
  return size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "AVI ", 4) == 0;
}

// The sanitizer's allocator reports each allocation here, however it is made.
void WatchAllocation(const volatile void*, std::size_t size) {
  if (gWatchingAllocations && size > kLargestAllocation) {
    orvitel::fuzz::Fail("no allocation on a size the file states");
  }
}

void IgnoreRelease(const volatile void*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(&WatchAllocation, &IgnoreRelease);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using orvitel::DurationBasis;
  using orvitel::fuzz::Require;
  const orvitel::DurationReading reading = Read(data, size);
  if (reading.Seconds) {
    Require(std::isfinite(*reading.Seconds) && *reading.Seconds > 0, "a length is a real length");
    Require(reading.Basis == DurationBasis::Header || reading.Basis == DurationBasis::FramesPresent,
            "a length says where it came from");
  } else {
    Require(reading.Basis == DurationBasis::Unknown || reading.Basis == DurationBasis::NoMovieBox,
            "no length says why");
  }
  const orvitel::DurationReading again = Read(data, size);
  Require(again.Basis == reading.Basis && again.Seconds == reading.Seconds,
          "the same bytes read the same");

  if (IsAvi(data, size) && reading.Basis == DurationBasis::FramesPresent) {
    for (const std::size_t quarters : {1, 2, 3}) {
      const orvitel::DurationReading cut = Read(data, size * quarters / 4);
      if (cut.Basis != DurationBasis::FramesPresent) continue;
      Require(*cut.Seconds <= *reading.Seconds, "a cut never lengthens what is counted");
    }
  }
  return 0;
}
