#pragma once

#include <string>

#include "gps/NmeaEvents.h"
#include "gps/NmeaFraming.h"

namespace orvitel {

// A byte stream's framing buffer. Push(b) does what appending b to the buffer
// and calling FrameSentences does, searching only what is new.
class NmeaFramer {
 public:
  void Push(char byte, IFramingSink& sink) {
    FBuffer.push_back(byte);
    // Most bytes continue a sentence that is neither complete nor too long,
    // after a search that stopped at the byte before: all the framing would
    // do is move the search on by one.
    const std::size_t size = FBuffer.size();
    if (byte != '\n' && FScan.SearchFrom > 0 && FScan.SearchFrom + 2 == size &&
        size <= kMaxPendingLine + 2 && FBuffer[0] == '\r' && FBuffer[1] == '\n') {
      FScan.SearchFrom = size - 1;
      return;
    }
    FrameSentences(FBuffer, sink, FScan);
  }
  const std::string& Buffer() const { return FBuffer; }
  void Clear() {
    FBuffer.clear();
    FScan.SearchFrom = 0;
  }

 private:
  std::string FBuffer;
  FramingScan FScan;
};

}  // namespace orvitel
