#include <gtest/gtest.h>

#include <fstream>

#include "ContainerBytes.h"
#include "TempDir.h"
#include "video/FileByteSource.h"
#include "video/MemoryByteSource.h"
#include "video/VideoDuration.h"

namespace orvitel::testing {
namespace {

std::string ReadAt(ByteSource& source, uint64_t offset, std::size_t count) {
  std::string buffer(count, '\0');
  buffer.resize(source.Read(offset, reinterpret_cast<uint8_t*>(buffer.data()), count));
  return buffer;
}

// The same reads from memory and from a file with the same bytes.
void ExpectReadsOfTenBytes(ByteSource& source) {
  EXPECT_EQ(source.Size(), 10u);
  EXPECT_EQ(ReadAt(source, 2, 3), "234");
  EXPECT_EQ(ReadAt(source, 8, 5), "89") << "a read across the end is short";
  EXPECT_EQ(ReadAt(source, 0, 2), "01") << "a short read does not end the reading";
  EXPECT_EQ(ReadAt(source, 10, 1), "");
  EXPECT_EQ(ReadAt(source, ~uint64_t{0}, 1), "");
}

TEST(ByteSource, MemoryAndFileReadAlike) {
  MemoryByteSource memory("0123456789");
  ExpectReadsOfTenBytes(memory);

  TempDir dir;
  dir.Write("ten.bin", "0123456789");
  FileByteSource file(dir.File("ten.bin"));
  ASSERT_TRUE(file.IsOpen());
  ExpectReadsOfTenBytes(file);
}

TEST(ByteSource, AMissingFileIsEmptyAndHasNoDuration) {
  TempDir dir;
  FileByteSource file(dir.File("absent.avi"));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), 0u);
  EXPECT_EQ(ReadAt(file, 0, 4), "");
  EXPECT_FALSE(VideoDurationSeconds(dir.File("absent.avi")).has_value());
}

// A long recording: the movie box sits past 4 GiB, behind data with a 64-bit
// size. The gap is never written, so the file takes no room on disk.
TEST(ByteSource, AFileOfMoreThanFourGibibytesIsReadPastThem) {
  constexpr uint64_t kDataSize = (uint64_t{5} << 30) + 3;
  const std::string head = Ftyp() + Be32(1) + "mdat" + Be64(16 + kDataSize);
  const std::string moov = Box("moov", MovieHeaderV0(1000, 3400));
  const uint64_t moovOffset = head.size() + kDataSize;
  TempDir dir;
  const std::string path = dir.File("long.mp4");
  {
    std::ofstream out(path, std::ios::binary);
    out.write(head.data(), static_cast<std::streamsize>(head.size()));
    out.seekp(static_cast<std::streamoff>(moovOffset));
    out.write(moov.data(), static_cast<std::streamsize>(moov.size()));
    ASSERT_TRUE(out.good());
  }
  FileByteSource file(path);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.Size(), moovOffset + moov.size());
  EXPECT_EQ(ReadAt(file, moovOffset + 4, 4), "moov");
  const auto seconds = VideoDurationSeconds(path);
  ASSERT_TRUE(seconds.has_value());
  EXPECT_DOUBLE_EQ(*seconds, kSampleSeconds);
}

}  // namespace
}  // namespace orvitel::testing
