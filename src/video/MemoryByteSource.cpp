#include "video/MemoryByteSource.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvitel {

MemoryByteSource::MemoryByteSource(std::string bytes) : FBytes(std::move(bytes)) {}

uint64_t MemoryByteSource::Size() const { return FBytes.size(); }

std::size_t MemoryByteSource::Read(uint64_t offset, uint8_t* buffer, std::size_t count) {
  if (offset >= FBytes.size()) return 0;
  const std::size_t copied = std::min<uint64_t>(count, FBytes.size() - offset);
  std::memcpy(buffer, FBytes.data() + offset, copied);
  return copied;
}

}  // namespace orvitel
