#include "ContainerBytes.h"

#include <gtest/gtest.h>

#include <bit>

#include "video/MemoryByteSource.h"
#include "video/VideoDuration.h"

namespace orvitel::testing {
namespace {

std::string BigEndianBytes(uint64_t value, int count) {
  std::string bytes;
  for (int i = count - 1; i >= 0; --i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string EbmlId(uint32_t id) {
  int length = 1;
  while (length < 4 && (id >> (8 * length)) != 0) ++length;
  return BigEndianBytes(id, length);
}

constexpr uint64_t kOneByteSizeLimit = 0x7F;  // 0xFF would read as unknown

}  // namespace

std::string Le32(uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}

std::string Be32(uint32_t value) { return BigEndianBytes(value, 4); }
std::string Be64(uint64_t value) { return BigEndianBytes(value, 8); }

std::string Patched(std::string bytes, std::size_t offset, const std::string& with) {
  return bytes.replace(offset, with.size(), with);
}

std::string RiffChunk(const std::string& id, const std::string& data) {
  std::string chunk = id + Le32(static_cast<uint32_t>(data.size())) + data;
  if (data.size() % 2 != 0) chunk += '\0';
  return chunk;
}

std::string RiffList(const std::string& type, const std::string& chunks) {
  return RiffChunk("LIST", type + chunks);
}

std::string AviMainHeader(uint32_t microsecondsPerFrame, uint32_t totalFrames) {
  // Rate limit, padding, flags, then frames, initial frames, streams, buffer,
  // width, height, four reserved.
  return RiffChunk("avih", Le32(microsecondsPerFrame) + Le32(0) + Le32(0) + Le32(0x10) +
                               Le32(totalFrames) + Le32(0) + Le32(1) + Le32(0) + Le32(32) +
                               Le32(32) + std::string(16, '\0'));
}

std::string AviStreamList(const std::string& type, uint32_t scale, uint32_t rate, uint32_t length) {
  // Handler, flags, priority and language, initial frames, then scale, rate,
  // start, length, buffer, quality, sample size and the frame rectangle.
  const std::string header = type + "FMP4" + Le32(0) + Le32(0) + Le32(0) + Le32(scale) +
                             Le32(rate) + Le32(0) + Le32(length) + Le32(0) + Le32(~0u) + Le32(0) +
                             std::string(8, '\0');
  return RiffList("strl", RiffChunk("strh", header) + RiffChunk("strf", std::string(40, '\0')));
}

std::string AviFile(const std::string& body) {
  return "RIFF" + Le32(static_cast<uint32_t>(body.size() + 4)) + "AVI " + body;
}

std::string Box(const std::string& type, const std::string& data) {
  return Be32(static_cast<uint32_t>(data.size() + 8)) + type + data;
}

std::string LargeBox(const std::string& type, const std::string& data) {
  return Be32(1) + type + Be64(data.size() + 16) + data;
}

std::string MovieHeaderV0(uint32_t timeScale, uint32_t duration) {
  // Version and flags, creation and modification times, then the rest of the
  // header (rate, volume, matrix, next track) that the reader skips.
  return Box("mvhd", Be32(0) + Be32(0) + Be32(0) + Be32(timeScale) + Be32(duration) +
                         std::string(80, '\0'));
}

std::string MovieHeaderV1(uint32_t timeScale, uint64_t duration) {
  return Box("mvhd", Be32(0x01000000) + Be64(0) + Be64(0) + Be32(timeScale) + Be64(duration) +
                         std::string(80, '\0'));
}

std::string Ftyp() { return Box("ftyp", "isom" + Be32(0x200) + "isomiso2mp41"); }

std::string Element(uint32_t id, const std::string& data) {
  const std::string size = data.size() < kOneByteSizeLimit
                               ? std::string(1, static_cast<char>(0x80 | data.size()))
                               : '\x01' + BigEndianBytes(data.size(), 7);
  return EbmlId(id) + size + data;
}

std::string UnknownSizeElement(uint32_t id, const std::string& data) {
  return EbmlId(id) + "\x01\xFF\xFF\xFF\xFF\xFF\xFF\xFF" + data;
}

std::string EbmlHeader() {
  return Element(0x1A45DFA3, UintElement(0x4286, 1) + Element(0x4282, "matroska"));
}

std::string Float32Element(uint32_t id, float value) {
  return Element(id, BigEndianBytes(std::bit_cast<uint32_t>(value), 4));
}

std::string Float64Element(uint32_t id, double value) {
  return Element(id, BigEndianBytes(std::bit_cast<uint64_t>(value), 8));
}

std::string UintElement(uint32_t id, uint64_t value) {
  int length = 1;
  while (length < 8 && (value >> (8 * length)) != 0) ++length;
  return Element(id, BigEndianBytes(value, length));
}

std::string AviSample() {
  return AviFile(RiffList("hdrl", AviMainHeader(40000, 85) + AviStreamList("vids", 1, 25, 85)) +
                 RiffList("movi", RiffChunk("00dc", "abc")) +
                 RiffChunk("idx1", std::string(16, '\0')));
}

std::string IsoSample() {
  return Ftyp() + Box("free", "") + Box("mdat", std::string(50, 'm')) +
         Box("moov", MovieHeaderV0(1000, 3400) + Box("trak", Box("tkhd", std::string(84, '\0'))));
}

std::string MatroskaSample() {
  return EbmlHeader() +
         Element(0x18538067, Element(0x114D9B74, std::string(20, '\0')) +
                                 Element(0xEC, std::string(10, '\0')) +
                                 Element(0x1549A966, UintElement(0x2AD7B1, 1000000) +
                                                         Float64Element(0x4489, 3400.0) +
                                                         Element(0x4D80, "writer")) +
                                 Element(0x1654AE6B, std::string(30, '\0')) +
                                 Element(0x1F43B675, std::string(200, 'c')));
}

void ExpectDurations(DurationReader reader, const std::vector<DurationCase>& cases) {
  for (const DurationCase& row : cases) {
    SCOPED_TRACE(row.Legend);
    MemoryByteSource direct(row.Bytes);
    MemoryByteSource detected(row.Bytes);
    for (const DurationReading& reading : {reader(direct), ReadVideoDuration(detected)}) {
      if (row.Seconds) {
        ASSERT_TRUE(reading.Seconds.has_value());
        EXPECT_NEAR(*reading.Seconds, *row.Seconds, 1e-9);
        EXPECT_EQ(reading.Basis, row.Basis);
      } else {
        EXPECT_FALSE(reading.Seconds.has_value()) << "read " << reading.Seconds.value_or(0);
        // Rows without seconds say why only when it is not the plain "unknown".
        if (row.Basis != DurationBasis::Header) {
          EXPECT_EQ(reading.Basis, row.Basis);
        }
      }
    }
  }
}

}  // namespace orvitel::testing
