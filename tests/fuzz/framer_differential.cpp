// Feeds the input to the framer and to the step-by-step reference framing,
// byte by byte and in chunks, and stops on the first difference in the events
// or in the buffer. Build with -fsanitize=fuzzer together with
// tests/gps/ReferenceFramer.cpp and the gps library.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../gps/FramingTrace.h"
#include "../gps/ReferenceFramer.h"
#include "gps/NmeaFramer.h"
#include "gps/NmeaFraming.h"

namespace {

using orvitel::testing::FramingTrace;

void ByteByByte(const std::string& stream) {
  orvitel::NmeaFramer framer;
  FramingTrace ours;
  std::string buffer;
  FramingTrace theirs;
  for (char ch : stream) {
    framer.Push(ch, ours);
    buffer.push_back(ch);
    orvitel::reference::FrameSentences(buffer, theirs);
    if (ours.Events != theirs.Events || framer.Buffer() != buffer) __builtin_trap();
  }
}

// Chunk sizes from 1 to 256 taken from the selector bytes in turn.
void InChunks(const std::string& stream, const std::string& sizes) {
  std::string buffer, reference;
  orvitel::FramingScan scan;
  FramingTrace ours, theirs;
  std::size_t at = 0;
  for (std::size_t k = 0; at < stream.size(); ++k) {
    const std::size_t size = static_cast<unsigned char>(sizes[k % sizes.size()]) + 1u;
    const std::string chunk = stream.substr(at, size);
    at += chunk.size();
    buffer += chunk;
    reference += chunk;
    orvitel::FrameSentences(buffer, ours, scan);
    orvitel::reference::FrameSentences(reference, theirs);
    if (ours.Events != theirs.Events || buffer != reference) __builtin_trap();
  }
}

}  // namespace

// The first byte says how many of the following bytes choose chunk sizes
// (0 to 7); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::size_t selectors = data[0] % 8;
  if (size < 1 + selectors) return 0;
  const std::string sizes(reinterpret_cast<const char*>(data) + 1, selectors);
  const std::string stream(reinterpret_cast<const char*>(data) + 1 + selectors,
                           size - 1 - selectors);
  ByteByByte(stream);
  if (!sizes.empty()) InChunks(stream, sizes);
  return 0;
}
