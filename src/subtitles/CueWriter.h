#pragma once
// One subtitle format: the bytes of a sidecar file made from cues. A writer
// only appends to the text it is handed; where the bytes go, and what is done
// when they do not all go, is the output's concern (SubtitleOutput).

#include <string>

#include "subtitles/SubtitleCue.h"

namespace orvitel {

class CueWriter {
 public:
  virtual ~CueWriter() = default;
  // What the file begins with: a byte-order mark, a header.
  virtual void Begin(std::string& /*out*/) {}
  // The cues come in time order, each once.
  virtual void Cue(const SubtitleCue& cue, std::string& out) = 0;
  // What the file ends with, after the last cue.
  virtual void End(std::string& /*out*/) {}
};

}  // namespace orvitel
