#pragma once
// Where a container's bytes come from: a file, or memory in tests and fuzzing.
// The parsers read only through this, at explicit offsets, so that none of
// them holds more of a file than one header.

#include <cstddef>
#include <cstdint>

namespace orvitel {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  virtual uint64_t Size() const = 0;
  // Copies up to count bytes from offset; returns how many it copied, fewer at
  // the end of the data or when the read fails.
  virtual std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) = 0;
};

}  // namespace orvitel
