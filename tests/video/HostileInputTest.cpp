#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ContainerBytes.h"
#include "video/HeaderFields.h"
#include "video/MemoryByteSource.h"
#include "video/VideoDuration.h"

namespace orvitel::testing {
namespace {

struct Sample {
  const char* Name;
  std::string Bytes;
};

std::vector<Sample> Samples() {
  return {{"AVI", AviSample()}, {"ISO media", IsoSample()}, {"Matroska", MatroskaSample()}};
}

// A cut never lengthens a file: what its headers state is all or nothing,
// and what is counted is at most what the whole file holds.
TEST(VideoDurationHostileInput, AFileCutAnywhereReadsAsUnknownOrNoLongerThanTheWholeFile) {
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.Name);
    for (std::size_t length = 0; length <= sample.Bytes.size(); ++length) {
      MemoryByteSource source(sample.Bytes.substr(0, length));
      const DurationReading reading = ReadVideoDuration(source);
      if (!reading.Seconds) continue;
      if (reading.Basis == DurationBasis::Header) {
        EXPECT_NEAR(*reading.Seconds, kSampleSeconds, 1e-9) << "cut at " << length;
      } else {
        EXPECT_LE(*reading.Seconds, kSampleSeconds + 1e-9) << "cut at " << length;
      }
    }
    MemoryByteSource whole(sample.Bytes);
    EXPECT_EQ(ReadVideoDuration(whole).Basis, DurationBasis::Header);
  }
}

// Damage in the places that matter most, sizes and lengths, and anywhere at
// all. Under the sanitizers a bad read or a wild allocation fails here.
TEST(VideoDurationHostileInput, RandomDamageGivesAUsableDurationOrNone) {
  std::mt19937 random(20240517);
  for (const Sample& sample : Samples()) {
    SCOPED_TRACE(sample.Name);
    std::uniform_int_distribution<std::size_t> position(0, sample.Bytes.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> damages(1, 4);
    for (int round = 0; round < 3000; ++round) {
      std::string bytes = sample.Bytes;
      for (int i = damages(random); i > 0; --i) {
        const std::size_t at = position(random);
        // Every other damage is a run of 0x00 or 0xFF: sizes of zero and all ones.
        if (i % 2 == 0) {
          const char fill = byte(random) < 128 ? '\0' : '\xFF';
          std::fill_n(bytes.begin() + at, std::min<std::size_t>(4, bytes.size() - at), fill);
        } else {
          bytes[at] = static_cast<char>(byte(random));
        }
      }
      MemoryByteSource source(bytes);
      const auto seconds = VideoDurationSeconds(source);
      if (seconds) {
        EXPECT_TRUE(std::isfinite(*seconds) && *seconds > 0) << *seconds;
      }
    }
  }
}

// A source of endless bytes: a head, then one small unit repeated without end.
class EndlessSource : public ByteSource {
 public:
  EndlessSource(std::string head, std::string unit)
      : FHead(std::move(head)), FUnit(std::move(unit)) {}

  uint64_t Size() const override { return uint64_t{1} << 62; }

  std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) override {
    ++Reads;
    for (std::size_t i = 0; i < count; ++i) {
      const uint64_t at = offset + i;
      buffer[i] = static_cast<uint8_t>(
          at < FHead.size() ? FHead[at] : FUnit[(at - FHead.size()) % FUnit.size()]);
    }
    return count;
  }

  int Reads = 0;

 private:
  std::string FHead;
  std::string FUnit;
};

TEST(VideoDurationHostileInput, EndlessTinyHeadersEndTheSearch) {
  struct Endless {
    const char* Legend;
    std::string Head;
    std::string Unit;
  } cases[] = {
      {"AVI: junk chunks where the header list should be", "RIFF" + Le32(~0u) + "AVI ",
       RiffChunk("JUNK", "")},
      {"AVI: empty chunks inside a header list of 4 GiB",
       "RIFF" + Le32(~0u) + "AVI LIST" + Le32(0xFFFFFFF0) + "hdrl", RiffChunk("JUNK", "")},
      {"ISO media: free boxes where the movie box should be", Ftyp(), Box("free", "")},
      {"ISO media: free boxes inside an endless movie box", Ftyp() + Be32(0) + "moov",
       Box("free", "")},
      {"Matroska: void elements in a segment of unknown size",
       EbmlHeader() + UnknownSizeElement(0x18538067, ""), std::string("\xEC\x80", 2)},
  };
  for (const Endless& c : cases) {
    SCOPED_TRACE(c.Legend);
    EndlessSource source(c.Head, c.Unit);
    EXPECT_FALSE(VideoDurationSeconds(source).has_value());
    // A few reads per header at most, for each of the three readers.
    EXPECT_LE(source.Reads, 3 * 2 * kMaxHeadersWalked);
  }
}

// Past the headers a fragmented file and a stream are walked much further,
// box by box and cluster by cluster; an endless run of empty ones still ends.
TEST(VideoDurationHostileInput, EndlessEmptyFragmentsAndClustersEndTheWalk) {
  struct Endless {
    const char* Legend;
    std::string Head;
    std::string Unit;
  } cases[] = {
      {"ISO media: free boxes after a fragmented movie box",
       Ftyp() + Box("moov", MovieHeaderV0(1000, 0) + Box("mvex", "")), Box("free", "")},
      {"Matroska: void elements after an info without a duration",
       EbmlHeader() + UnknownSizeElement(0x18538067, Element(0x1549A966, "")),
       std::string("\xEC\x80", 2)},
  };
  for (const Endless& c : cases) {
    SCOPED_TRACE(c.Legend);
    EndlessSource source(c.Head, c.Unit);
    EXPECT_FALSE(VideoDurationSeconds(source).has_value());
  }
}

}  // namespace
}  // namespace orvitel::testing
