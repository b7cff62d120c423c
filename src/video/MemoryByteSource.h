#pragma once
// Bytes held in memory: hand-built containers in tests, fuzzing input.

#include <string>

#include "video/ByteSource.h"

namespace orvitel {

class MemoryByteSource : public ByteSource {
 public:
  explicit MemoryByteSource(std::string bytes);

  uint64_t Size() const override;
  std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) override;

 private:
  std::string FBytes;
};

}  // namespace orvitel
