#include "video/FileByteSource.h"

#include <algorithm>
#include <limits>

namespace orvitel {

// std::streamoff is what carries the offset to the run-time; a 32-bit one
// would wrap in the second half of a long recording.
static_assert(std::numeric_limits<std::streamoff>::max() >= std::numeric_limits<int64_t>::max());

FileByteSource::FileByteSource(const std::string& path) : FStream(path, std::ios::binary) {
  if (!FStream.is_open()) return;
  FStream.seekg(0, std::ios::end);
  const std::streamoff end = FStream.tellg();
  if (!FStream || end < 0) {
    FStream.close();
    return;
  }
  FSize = static_cast<uint64_t>(end);
}

bool FileByteSource::IsOpen() const { return FStream.is_open(); }

uint64_t FileByteSource::Size() const { return FSize; }

std::size_t FileByteSource::Read(uint64_t offset, uint8_t* buffer, std::size_t count) {
  if (!FStream.is_open() || offset >= FSize) return 0;
  count = std::min<uint64_t>(count, FSize - offset);
  // A read that failed earlier left the stream's error bits set; they must not stop this one.
  FStream.clear();
  FStream.seekg(static_cast<std::streamoff>(offset), std::ios::beg);
  if (!FStream) return 0;
  FStream.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
  return static_cast<std::size_t>(FStream.gcount());
}

}  // namespace orvitel
