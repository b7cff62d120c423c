#include <gtest/gtest.h>

#include <limits>

#include "ContainerBytes.h"
#include "video/ContainerDurations.h"

namespace orvitel::testing {
namespace {

constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimestampScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kTracks = 0x1654AE6B;

std::string Mkv(const std::string& segmentChildren) {
  return EbmlHeader() + Element(kSegment, segmentChildren);
}

std::string Info(const std::string& children) { return Element(kInfo, children); }

std::string Nested(uint32_t id, int depth) {
  std::string elements;
  for (int i = 0; i < depth; ++i) elements += UnknownSizeElement(id, "");
  return elements;
}

TEST(MatroskaDuration, ComesFromTheSegmentInfo) {
  const std::string sample = MatroskaSample();
  const std::string cluster = Element(kCluster, std::string(1000, 'c'));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  ExpectDurations(
      &ReadMatroskaDuration,
      {
          {"seek head, void, info, tracks, cluster", sample, kSampleSeconds},
          {"4-byte float duration", Mkv(Info(Float32Element(kDuration, 3400.0f))), 3.4},
          {"time scale absent: a millisecond per tick",
           Mkv(Info(Float64Element(kDuration, 3400.0))), 3.4},
          {"time scale of a tenth of a millisecond",
           Mkv(Info(UintElement(kTimestampScale, 100000) + Float64Element(kDuration, 34000.0))),
           3.4},
          {"segment of unknown size: a stated duration alone is not taken",
           EbmlHeader() + UnknownSizeElement(kSegment, Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"cluster before the info is skipped by its size",
           Mkv(cluster + Info(Float64Element(kDuration, 3400.0))), 3.4},
          {"segment cut short after the info, no whole block",
           sample.substr(0, sample.size() - 100), std::nullopt},
          {"cluster of unknown size before the info is not read into",
           Mkv(UnknownSizeElement(kCluster, std::string(10, 'c')) +
               Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"cluster of unknown size in its one-byte form is not skipped as 127 bytes",
           Mkv("\x1F\x43\xB6\x75\xFF" + std::string(127, 'c') +
               Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"empty time scale: the default",
           Mkv(Info(Element(kTimestampScale, "") + Float64Element(kDuration, 3400.0))), 3.4},
          {"no duration", Mkv(Info(UintElement(kTimestampScale, 1000000))), std::nullopt},
          {"zero time scale",
           Mkv(Info(UintElement(kTimestampScale, 0) + Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"duration zero", Mkv(Info(Float64Element(kDuration, 0.0))), std::nullopt},
          {"duration negative", Mkv(Info(Float64Element(kDuration, -3400.0))), std::nullopt},
          {"duration not a number", Mkv(Info(Float64Element(kDuration, nan))), std::nullopt},
          {"duration infinite", Mkv(Info(Float32Element(kDuration, infinity))), std::nullopt},
          {"duration that overflows once scaled",
           Mkv(Info(UintElement(kTimestampScale, ~uint64_t{0}) +
                    Float64Element(kDuration, std::numeric_limits<double>::max()))),
           std::nullopt},
          {"duration of 2 bytes", Mkv(Info(Element(kDuration, "\x45\x54"))), std::nullopt},
          {"time scale of 9 bytes",
           Mkv(Info(Element(kTimestampScale, std::string(9, '\1')) +
                    Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"info runs past the end of the file",
           EbmlHeader() + UnknownSizeElement(kSegment, "\x15\x49\xA9\x66\x10\x00\x10\x00" +
                                                           Float64Element(kDuration, 3400.0)),
           std::nullopt},
          {"info child of unknown size",
           Mkv(Info(UnknownSizeElement(kDuration, std::string(8, '\0')))), std::nullopt},
          {"size whose first byte is zero",
           Mkv(std::string("\xEC\x00\x00", 3) + Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"ID longer than 4 bytes",
           Mkv(std::string("\x08\x01\x02\x03\x04\x81\x00", 7) +
               Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"no EBML header", Element(kSegment, Info(Float64Element(kDuration, 3400.0))),
           std::nullopt},
          {"elements nested ten thousand deep, no info",
           EbmlHeader() + UnknownSizeElement(kSegment, Nested(kTracks, 10000)), std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing

namespace orvitel::testing {
namespace {

constexpr uint32_t kTimestamp = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kBlockGroup = 0xA0;
constexpr uint32_t kBlock = 0xA1;
constexpr uint32_t kBlockDuration = 0x9B;

std::string BlockBytes(uint8_t track, int16_t relative) {
  return std::string(1, static_cast<char>(0x80 | track)) +
         static_cast<char>(static_cast<uint16_t>(relative) >> 8) + static_cast<char>(relative) +
         '\x80' + "frame";
}

std::string Simple(uint8_t track, int16_t relative) {
  return Element(kSimpleBlock, BlockBytes(track, relative));
}

std::string Grouped(uint8_t track, int16_t relative, uint64_t duration) {
  return Element(kBlockGroup, Element(kBlock, BlockBytes(track, relative)) +
                                  UintElement(kBlockDuration, duration));
}

std::string Cluster(uint64_t timestamp, const std::string& blocks) {
  return Element(kCluster, UintElement(kTimestamp, timestamp) + blocks);
}

// Track 1 lasts 40 ms a frame; track 2 states nothing.
std::string TracksWithDefaults() {
  return Element(kTracks, Element(0xAE, UintElement(0xD7, 1) + UintElement(0x23E383, 40000000)) +
                              Element(0xAE, UintElement(0xD7, 2)));
}

TEST(MatroskaDuration, WithoutAStatedDurationTheLastBlocksEndIt) {
  const std::string first = Cluster(0, Simple(1, 0) + Simple(2, 10) + Simple(1, 40));
  const std::string last = Cluster(1000, Simple(1, 0) + Simple(2, 950) + Simple(1, 960));
  const std::string info = Info(UintElement(kTimestampScale, 1000000));
  const std::string stream = info + TracksWithDefaults() + first + last;
  ExpectDurations(
      &ReadMatroskaDuration,
      {
          {"no duration: the last block ends with its track's frame", Mkv(stream), 2.0,
           DurationBasis::FramesPresent},
          {"a streamed segment and clusters of unknown size",
           EbmlHeader() +
               UnknownSizeElement(
                   kSegment,
                   info + TracksWithDefaults() +
                       UnknownSizeElement(kCluster, UintElement(kTimestamp, 0) + Simple(1, 40)) +
                       UnknownSizeElement(kCluster,
                                          UintElement(kTimestamp, 1000) + Simple(1, 960))),
           2.0, DurationBasis::FramesPresent},
          {"a block's own duration", Mkv(info + first + Cluster(1000, Grouped(2, 900, 300))), 2.2,
           DurationBasis::FramesPresent},
          {"a track stating no frame length: the block's start",
           Mkv(info + TracksWithDefaults() + Cluster(1000, Simple(2, 500))), 1.5,
           DurationBasis::FramesPresent},
          {"a tenth of a millisecond a tick",
           Mkv(Info(UintElement(kTimestampScale, 100000)) + Cluster(10000, Simple(2, 5000))), 1.5,
           DurationBasis::FramesPresent},
          {"cut inside the last block: the one before it ends, though its track states no length",
           Mkv(stream).substr(0, Mkv(stream).size() - 3), 1.95, DurationBasis::FramesPresent},
          {"cut after the last cluster's timestamp: the cluster before it",
           Mkv(info + TracksWithDefaults() + first + last.substr(0, 10)), 0.08,
           DurationBasis::FramesPresent},
          {"a duration stated in a segment cut short is not taken",
           (EbmlHeader() + Element(kSegment, Info(Float64Element(kDuration, 9000.0)) +
                                                 TracksWithDefaults() + first + last))
               .substr(0, Mkv(stream).size()),
           1.95, DurationBasis::FramesPresent},
          {"no cluster", Mkv(info + TracksWithDefaults()), std::nullopt},
          {"a cluster without its timestamp", Mkv(info + Element(kCluster, Simple(1, 40))),
           std::nullopt},
          {"blocks before the start", Mkv(info + Cluster(0, Simple(2, -40))), std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing
