#include "video/RiffChunks.h"

#include <cstring>

#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr uint64_t kChunkHeaderSize = 8;
constexpr uint64_t kListTypeSize = 4;

}  // namespace

bool ForEachRiffChunk(ByteSource& source, uint64_t begin, uint64_t end, int& budget,
                      const std::function<bool(const RiffChunk&)>& visit) {
  uint64_t offset = begin;
  // Fewer bytes left than a header are padding, not a chunk.
  while (offset <= end && end - offset >= kChunkHeaderSize) {
    if (--budget < 0) return false;
    uint8_t header[kChunkHeaderSize];
    if (!ReadExact(source, offset, header, sizeof header)) return false;
    RiffChunk chunk{};
    std::memcpy(chunk.Id, header, sizeof chunk.Id);
    chunk.Data = offset + kChunkHeaderSize;
    chunk.Size = LittleEndian32(header + 4);
    if (chunk.Size > end - chunk.Data) return false;
    if (!visit(chunk)) return true;
    offset = chunk.Data + chunk.Size;
    if ((chunk.Size & 1) != 0 && offset < end) ++offset;
  }
  return true;
}

bool IsRiffList(ByteSource& source, const RiffChunk& chunk, const char (&type)[5]) {
  uint8_t listType[kListTypeSize];
  return IsFourCc(chunk.Id, "LIST") && chunk.Size >= kListTypeSize &&
         ReadExact(source, chunk.Data, listType, sizeof listType) && IsFourCc(listType, type);
}

}  // namespace orvitel
