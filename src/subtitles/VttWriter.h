#pragma once
// WebVTT, the subtitles a browser's <track> reads: UTF-8, a WEBVTT header,
// cues of a time line (hh:mm:ss.mmm) and their text, lines ending in LF.

#include "subtitles/CueWriter.h"

namespace orvitel {

// Each cue is timed as the SRT file times it (shown from 1 ms after its
// start), so that both files agree on every moment. Its text is escaped as
// cue text must be ('&', '<', '>', which also keeps "-->" out of it), and an
// empty line inside it, which would end the cue, holds a space instead; an
// empty text is a cue without a line. A
// cue that would show for no time at all is left out.
class VttWriter final : public CueWriter {
 public:
  void Begin(std::string& out) override;
  void Cue(const SubtitleCue& cue, std::string& out) override;
};

}  // namespace orvitel
