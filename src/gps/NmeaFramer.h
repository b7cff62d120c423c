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
