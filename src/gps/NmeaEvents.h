#pragma once
// What the framing and the parser did with the input: the reader acts on it,
// the decoder tool counts it.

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
  NotTaken,  // no row of the reader's sentence table takes it (including an empty line)
  TooLong,   // 79 characters or more, although its line end arrived
};

// Receives what the framer cut from the stream, in stream order.
class IFramingSink {
 public:
  virtual ~IFramingSink() = default;
  // Every sentence short enough to pass on, whatever its talker and type;
  // the receiver decides what to do with it.
  virtual void SentenceFramed(const std::string& sentence) = 0;
  virtual void SentenceDropped(const std::string& sentence, DroppedSentence reason) = 0;
  virtual void LineBroken(BadLine cause) = 0;
};

// Told about every sentence parsed, every one dropped and every broken line;
// for diagnostics only.
class INmeaObserver {
 public:
  virtual ~INmeaObserver() = default;
  virtual void SentenceParsed(const std::string& sentence, RmcOutcome outcome) = 0;
  // A GGA or GNS sentence taken for the values beside the fix.
  virtual void ExtrasParsed(const std::string& sentence) = 0;
  virtual void SentenceDropped(const std::string& sentence, DroppedSentence reason) = 0;
  virtual void LineBroken(BadLine cause) = 0;
};

}  // namespace orvitel
