// Feeds the input to the framer and to the step-by-step reference framing,
// byte by byte and in chunks, with the talker list the input chooses, and
// stops on the first difference in the events or in the buffer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../gps/FramingTrace.h"
#include "../gps/ReferenceFramer.h"
#include "Check.h"
#include "gps/NmeaFramer.h"
#include "gps/NmeaFraming.h"
#include "gps/RmcTalkers.h"

namespace orvitel::fuzz {
namespace {

using orvitel::testing::FramingTrace;

// The events since the last call are the same on both sides; the earlier
// ones were compared before.
bool SameNewEvents(const FramingTrace& ours, const FramingTrace& theirs, std::size_t& compared) {
  if (ours.Events.size() != theirs.Events.size()) return false;
  for (; compared < ours.Events.size(); ++compared)
    if (ours.Events[compared] != theirs.Events[compared]) return false;
  return true;
}

// The talkers of a run: the default (GP only), an empty list, or up to five
// two-byte IDs of any bytes.
struct Talkers {
  RmcTalkers Ours;
  std::vector<std::string> Theirs{"GP"};
};

void ByteByByte(const std::string& stream, const Talkers& talkers) {
  NmeaFramer framer;
  FramingTrace ours{talkers.Ours};
  std::string buffer;
  FramingTrace theirs;
  std::size_t compared = 0;
  for (char ch : stream) {
    framer.Push(ch, ours);
    buffer.push_back(ch);
    reference::FrameSentences(buffer, theirs, talkers.Theirs);
    Require(SameNewEvents(ours, theirs, compared), "byte by byte: the reference's events");
    Require(framer.Buffer() == buffer, "byte by byte: the reference's buffer");
  }
}

// Chunk sizes from 1 to 256 taken from the selector bytes in turn.
void InChunks(const std::string& stream, const std::string& sizes, const Talkers& talkers) {
  std::string buffer, reference;
  FramingScan scan;
  FramingTrace ours{talkers.Ours}, theirs;
  std::size_t compared = 0;
  std::size_t at = 0;
  for (std::size_t k = 0; at < stream.size(); ++k) {
    const std::size_t size = static_cast<unsigned char>(sizes[k % sizes.size()]) + 1u;
    const std::string chunk = stream.substr(at, size);
    at += chunk.size();
    buffer += chunk;
    reference += chunk;
    FrameSentences(buffer, ours, scan);
    reference::FrameSentences(reference, theirs, talkers.Theirs);
    Require(SameNewEvents(ours, theirs, compared), "in chunks: the reference's events");
    Require(buffer == reference, "in chunks: the reference's buffer");
  }
}

}  // namespace
}  // namespace orvitel::fuzz

// The first byte: its low three bits say how many bytes after it choose chunk
// sizes (0 to 7), the next three the talkers (0 the default, 1 to 5 that many
// two-byte IDs after the chunk sizes, 6 and 7 none at all). The rest is the
// stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  using namespace orvitel::fuzz;
  if (size == 0) return 0;
  const std::size_t selectors = data[0] % 8;
  const std::size_t talkerChoice = (data[0] / 8) % 8;
  const std::size_t ids = talkerChoice <= 5 ? talkerChoice : 0;
  if (size < 1 + selectors + 2 * ids) return 0;
  const char* at = reinterpret_cast<const char*>(data) + 1;
  const std::string sizes(at, selectors);
  at += selectors;
  Talkers talkers;
  if (talkerChoice != 0) {
    talkers.Theirs.clear();
    for (std::size_t i = 0; i < ids; ++i, at += 2) talkers.Theirs.emplace_back(at, 2);
    talkers.Ours = RmcTalkers(talkers.Theirs);
  }
  const std::string stream(
      at, size - static_cast<std::size_t>(at - reinterpret_cast<const char*>(data)));
  ByteByByte(stream, talkers);
  if (!sizes.empty()) InChunks(stream, sizes, talkers);
  return 0;
}
