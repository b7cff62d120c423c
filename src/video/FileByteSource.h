#pragma once
// A file read in place, by its path as the file layer takes it. Videos pass
// 4 GiB, so offsets are 64-bit on both targets.

#include <cstdio>
#include <string>

#include "video/ByteSource.h"

namespace orvitel {

class FileByteSource : public ByteSource {
 public:
  explicit FileByteSource(const std::string& path);
  ~FileByteSource() override;
  FileByteSource(const FileByteSource&) = delete;
  FileByteSource& operator=(const FileByteSource&) = delete;

  // False when the file could not be opened; it then reads as empty.
  bool IsOpen() const;
  uint64_t Size() const override;
  std::size_t Read(uint64_t offset, uint8_t* buffer, std::size_t count) override;

 private:
  std::FILE* FFile = nullptr;
  uint64_t FSize = 0;
};

}  // namespace orvitel
