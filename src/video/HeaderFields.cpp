#include "video/HeaderFields.h"

#include <cstring>

namespace orvitel {

bool ReadExact(ByteSource& source, uint64_t offset, uint8_t* buffer, std::size_t count) {
  return source.Read(offset, buffer, count) == count;
}

uint32_t LittleEndian32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

uint64_t BigEndian(const uint8_t* bytes, std::size_t count) {
  uint64_t value = 0;
  for (std::size_t i = 0; i < count && i < sizeof value; ++i) value = value << 8 | bytes[i];
  return value;
}

bool IsFourCc(const uint8_t* bytes, const char (&code)[5]) {
  return std::memcmp(bytes, code, 4) == 0;
}

}  // namespace orvitel
