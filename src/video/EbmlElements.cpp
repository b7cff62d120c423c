#include "video/EbmlElements.h"

#include <algorithm>
#include <bit>

#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr std::size_t kMaxIdLength = 4;
constexpr std::size_t kMaxSizeLength = 8;
constexpr std::size_t kMaxNumberSize = 8;
constexpr uint64_t kMinHeaderSize = 2;

// The length of the variable-length integer that starts with this byte; 0
// when it would be longer than the format allows.
std::size_t VintLength(uint8_t first, std::size_t maxLength) {
  const std::size_t length = std::countl_zero(first) + 1;
  return length <= maxLength ? length : 0;
}

}  // namespace

bool ReadEbmlHeader(ByteSource& source, uint64_t offset, uint64_t end, EbmlElement& element) {
  if (offset > end || end - offset < kMinHeaderSize) return false;
  uint8_t header[kMaxIdLength + kMaxSizeLength];
  // Near the end a header may be shorter than the most there is room for.
  const std::size_t available =
      source.Read(offset, header, std::min<uint64_t>(sizeof header, end - offset));
  if (available == 0) return false;

  const std::size_t idLength = VintLength(header[0], kMaxIdLength);
  if (idLength == 0 || idLength >= available) return false;
  const std::size_t sizeLength = VintLength(header[idLength], kMaxSizeLength);
  if (sizeLength == 0 || idLength + sizeLength > available) return false;

  element = EbmlElement{};
  element.Id = static_cast<uint32_t>(BigEndian(header, idLength));
  element.Data = offset + idLength + sizeLength;
  const uint64_t valueBits = 7 * sizeLength;
  const uint64_t valueMask = (uint64_t{1} << valueBits) - 1;
  element.Size = BigEndian(header + idLength, sizeLength) & valueMask;
  element.SizeKnown = element.Size != valueMask;
  return true;
}

bool ForEachEbmlElement(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                        const std::function<bool(const EbmlElement&)>& visit) {
  uint64_t offset = begin;
  while (offset <= end && end - offset >= kMinHeaderSize) {
    if (--budget < 0) return false;
    EbmlElement element;
    if (!ReadEbmlHeader(source, offset, end, element)) return false;
    if (element.SizeKnown && element.Size > end - element.Data) return false;

    if (!visit(element)) return true;
    if (!element.SizeKnown) return false;
    offset = element.Data + element.Size;
  }
  return true;
}

std::optional<uint64_t> ReadEbmlUnsigned(ByteSource& source, const EbmlElement& element) {
  uint8_t number[kMaxNumberSize];
  if (!element.SizeKnown || element.Size > kMaxNumberSize ||
      !ReadExact(source, element.Data, number, element.Size))
    return std::nullopt;
  return BigEndian(number, element.Size);
}

}  // namespace orvitel
