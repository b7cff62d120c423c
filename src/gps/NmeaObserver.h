#pragma once
// What the framing and the parser did with the input, for diagnostics (the
// decoder tool counts it); the reader itself reports only through its status.

#include <string>

namespace orvitel {

enum class RmcOutcome {
  Complete,     // the whole fix and the status were written
  TooShort,     // fewer than 11 characters
  BadChecksum,  // no "*" and two upper-case hex digits at the end, or a wrong sum
  ShortDate,    // the date field is not 6 characters: nothing written
  BadDateTime,  // the date or time did not convert: written in part
};

enum class BadLine {
  CrWithoutLf,  // the first CR of the buffer followed by something else
  TooLong,      // more than 80 characters without a line end
};

enum class DroppedSentence {
  NotRmc,   // not "$GPRMC," (including an empty line)
  TooLong,  // 79 characters or more, although its line end arrived
};

class INmeaObserver {
 public:
  virtual ~INmeaObserver() = default;
  virtual void SentenceParsed(const std::string& sentence, RmcOutcome outcome) = 0;
  virtual void SentenceDropped(const std::string& sentence, DroppedSentence reason) = 0;
  virtual void LineBroken(BadLine cause) = 0;
};

}  // namespace orvitel
