#include "video/FileByteSource.h"

#include <algorithm>

#include "core/FileSystem.h"

namespace orvitel {

// Through the file layer, so that a tool reaches a video by any name.
FileByteSource::FileByteSource(const std::string& path)
    : FFile(OpenFile(path, FileOpenMode::Read)) {
  if (FFile == nullptr) return;
  const int64_t size = FileSize(FFile);
  if (size < 0) {
    std::fclose(FFile);
    FFile = nullptr;
    return;
  }
  FSize = static_cast<uint64_t>(size);
}

FileByteSource::~FileByteSource() {
  if (FFile != nullptr) std::fclose(FFile);
}

bool FileByteSource::IsOpen() const { return FFile != nullptr; }

uint64_t FileByteSource::Size() const { return FSize; }

std::size_t FileByteSource::Read(uint64_t offset, uint8_t* buffer, std::size_t count) {
  if (FFile == nullptr || offset >= FSize) return 0;
  count = static_cast<std::size_t>(std::min<uint64_t>(count, FSize - offset));
  // A read that failed earlier left the stream's error flag set; it must not stop this one.
  std::clearerr(FFile);
  if (!SeekFile(FFile, static_cast<int64_t>(offset), SEEK_SET)) return 0;
  return std::fread(buffer, 1, count, FFile);
}

}  // namespace orvitel
