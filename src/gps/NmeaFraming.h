#pragma once

#include <cstddef>
#include <string>

#include "gps/NmeaEvents.h"

namespace orvitel {

// A candidate line may wait for its line end up to this many characters.
inline constexpr std::size_t kMaxPendingLine = 80;

// Cuts every complete sentence off the front of the buffer and tells the
// sink about each one, and about each broken line, in stream order. Called
// after each byte is appended; what is left waits for the next byte. Every
// sentence of at most 78 characters goes to SentenceFramed, whatever it says.
void FrameSentences(std::string& buffer, IFramingSink& sink);

// What one buffer's framing remembers between calls, so that bytes appended
// since the last call are the only ones searched.
struct FramingScan {
  // No line end starts in the candidate sentence before this buffer position
  // (0: nothing is known). Valid while the buffer is only appended to.
  std::size_t SearchFrom = 0;
  // Holds each sentence while the sink is told about it; kept for its memory.
  std::string Sentence;
};

// The same framing, resuming the search where the last call on this buffer
// stopped. Everything but appending to the buffer between calls must be
// followed by a fresh scan.
void FrameSentences(std::string& buffer, IFramingSink& sink, FramingScan& scan);

}  // namespace orvitel
