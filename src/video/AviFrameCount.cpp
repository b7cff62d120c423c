#include "video/AviFrameCount.h"

#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr uint64_t kChunkHeaderSize = 8;
constexpr uint64_t kListTypeSize = 4;
constexpr uint32_t kStreamsNamed = 100;  // two decimal digits
// Two hours at 60 frames a second with audio are under a million chunks; a
// file of more is not walked to its end.
constexpr uint64_t kMaxChunksWalked = uint64_t{1} << 24;

bool IsStreamChunk(const uint8_t* id, uint32_t stream) {
  return id[0] == '0' + stream / 10 && id[1] == '0' + stream % 10 && id[2] == 'd' &&
         (id[3] == 'c' || id[3] == 'b');
}

// Lists whose chunks lie in line with the data: their headers are stepped
// into, whatever size they declare, since a recorder fills that in last.
bool EntersList(const uint8_t* id, const uint8_t* type) {
  return (IsFourCc(id, "LIST") && (IsFourCc(type, "movi") || IsFourCc(type, "rec "))) ||
         (IsFourCc(id, "RIFF") && IsFourCc(type, "AVIX"));
}

}  // namespace

std::optional<uint64_t> CountStreamChunks(ByteSource& source, uint64_t begin, uint32_t stream) {
  if (stream >= kStreamsNamed) return std::nullopt;
  const uint64_t end = source.Size();
  uint64_t frames = 0;
  uint64_t offset = begin;
  for (uint64_t walked = 0; offset <= end && end - offset >= kChunkHeaderSize; ++walked) {
    if (walked == kMaxChunksWalked) return std::nullopt;
    uint8_t header[kChunkHeaderSize + kListTypeSize];
    const std::size_t got = source.Read(offset, header, sizeof header);
    if (got < kChunkHeaderSize) break;
    if (got == sizeof header && EntersList(header, header + kChunkHeaderSize)) {
      offset += sizeof header;
      continue;
    }
    // Space a recorder set aside and never filled: the data ends here.
    if (IsFourCc(header, "\0\0\0\0")) break;
    const uint64_t size = LittleEndian32(header + 4);
    const uint64_t data = offset + kChunkHeaderSize;
    // The chunk the power loss cut, and whatever lies after it, is not there.
    if (size > end - data) break;
    if (IsStreamChunk(header, stream)) ++frames;
    offset = data + size + (size & 1);
  }
  return frames;
}

}  // namespace orvitel
