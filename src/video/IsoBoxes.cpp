#include "video/IsoBoxes.h"

#include <cstring>

#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr uint64_t kBoxHeaderSize = 8;
constexpr uint64_t kLargeSizeSize = 8;
constexpr uint64_t kSizeToEnd = 0;
constexpr uint64_t kSizeIsLarge = 1;

}  // namespace

bool ForEachIsoBox(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                   const std::function<bool(const IsoBox&)>& visit) {
  uint64_t offset = begin;
  // Fewer bytes left than a header are padding, not a box.
  while (offset <= end && end - offset >= kBoxHeaderSize) {
    if (--budget < 0) return false;
    uint8_t header[kBoxHeaderSize];
    if (!ReadExact(source, offset, header, sizeof header)) return false;
    IsoBox box{};
    std::memcpy(box.Type, header + 4, sizeof box.Type);
    box.Data = offset + kBoxHeaderSize;
    uint64_t size = BigEndian(header, 4);
    if (size == kSizeIsLarge) {
      uint8_t large[kLargeSizeSize];
      if (end - box.Data < sizeof large || !ReadExact(source, box.Data, large, sizeof large)) {
        return false;
      }
      box.Data += sizeof large;
      size = BigEndian(large, sizeof large);
    } else if (size == kSizeToEnd) {
      size = end - offset;
    }
    if (size < box.Data - offset || size > end - offset) return false;
    box.End = offset + size;
    if (!visit(box)) return true;
    offset = box.End;
  }
  return true;
}

}  // namespace orvitel
