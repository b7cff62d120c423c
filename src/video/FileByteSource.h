#pragma once
// A file read in place, by its 8-bit path in the system's code page. Videos
// pass 4 GiB, so offsets are 64-bit on both targets.

#include <fstream>
#include <string>

#include "video/ByteSource.h"

namespace orvitel {

class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(const std::string& path);

  // False when the file could not be opened; it then reads as empty.
  bool IsOpen() const;
  uint64_t Size() const override;
  std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) override;

 private:
  std::ifstream FStream;
  uint64_t FSize = 0;
};

}  // namespace orvitel
