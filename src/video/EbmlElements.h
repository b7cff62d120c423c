#pragma once
// The elements of an EBML file (Matroska, WebM): an ID of 1 to 4 bytes, a
// size of 1 to 8 bytes, the data. Both are variable-length integers whose
// first byte's leading zeros give the length; an ID keeps its length marker,
// a size drops it. A size whose value bits are all ones is unknown: the
// element runs until something that cannot be its child, so only reading its
// children would find its end.

#include <cstdint>
#include <functional>
#include <optional>

#include "video/ByteSource.h"

namespace orvitel {

struct EbmlElement {
  uint32_t Id;
  uint64_t Data;  // offset of the first byte after the header
  bool SizeKnown;
  uint64_t Size;  // when known and visited, it fits inside the walked range
};

// Reads the header at offset, which must lie inside [offset, end); the size
// it declares may run past end. False when the header is invalid or cut.
bool ReadEbmlHeader(ByteSource& source, uint64_t offset, uint64_t end, EbmlElement& element);

// Calls visit for each element of [begin, end) until visit returns false.
// False when a header is invalid, a known size runs past end, a read fails,
// the budget of headers runs out, or visit wants to go on past an element of
// unknown size.
bool ForEachEbmlElement(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                        const std::function<bool(const EbmlElement&)>& visit);

// The element's data as a big-endian unsigned number of at most 8 bytes (an
// empty one is 0; a float's bits are read the same way). Nothing when its
// size is unknown or larger, or the read fails.
std::optional<uint64_t> ReadEbmlUnsigned(ByteSource& source, const EbmlElement& element);

}  // namespace orvitel
