#pragma once
// The boxes of an ISO base media file (MP4, MOV): a 32-bit big-endian size
// that counts the header, a four-character type, the data. Size 1 means a
// 64-bit size follows the type; size 0 means the box runs to the end of the
// range that holds it.

#include <cstdint>
#include <functional>

#include "video/ByteSource.h"

namespace orvitel {

struct IsoBox {
  uint8_t Type[4];
  uint64_t Data;  // offset of the first byte after the header
  uint64_t End;   // offset just past the box; inside the walked range
};

// Calls visit for each box of [begin, end) until visit returns false. False
// when a box runs past end, declares a size smaller than its header, a read
// fails, or the budget of headers runs out.
bool ForEachIsoBox(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                   const std::function<bool(const IsoBox&)>& visit);

}  // namespace orvitel
