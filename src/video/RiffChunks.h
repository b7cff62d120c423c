#pragma once
// The chunks of a RIFF file: a four-character code, a 32-bit little-endian
// size, the data, and a pad byte after an odd size. A list chunk ("LIST")
// starts its data with its own four-character type, then holds chunks.

#include <cstdint>
#include <functional>

#include "video/ByteSource.h"

namespace orvitel {

struct RiffChunk {
  uint8_t Id[4];
  uint64_t Data;  // offset of the first byte after the header
  uint64_t Size;  // as declared; it fits inside the walked range
};

// Calls visit for each chunk of [begin, end) until visit returns false. False
// when a chunk runs past end, a read fails, or the budget of headers runs out.
bool ForEachRiffChunk(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                      const std::function<bool(const RiffChunk&)>& visit);

// True for a list chunk of the given type.
bool IsRiffList(ByteSource& source, const RiffChunk& chunk, const char (&type)[5]);

}  // namespace orvitel
