#pragma once
// What the container parsers share: exact reads of fixed-size header fields,
// byte order, and the bound on how many headers one search may read.

#include <cstddef>
#include <cstdint>

#include "video/ByteSource.h"

namespace orvitel {

// A search reads at most this many chunk, box or element headers, so that a
// file of endless tiny headers ends the search rather than the user's wait.
// Real files reach the duration within a few dozen.
constexpr int kMaxHeadersWalked = 1 << 16;

// True when all count bytes at offset were read.
bool ReadExact(ByteSource& source, uint64_t offset, uint8_t* buffer, std::size_t count);

uint32_t LittleEndian32(const uint8_t* bytes);
// The first count (at most 8) bytes as one big-endian number.
uint64_t BigEndian(const uint8_t* bytes, std::size_t count);
bool IsFourCc(const uint8_t* bytes, const char (&code)[5]);

}  // namespace orvitel
