#pragma once
// SRT: numbered entries of an index line, a time line, the text and two empty
// lines, every line ending in CR LF, in code page 1251 or UTF-8.

#include <cstdint>
#include <string>
#include <string_view>

#include "subtitles/CueWriter.h"
#include "subtitles/SrtEncoding.h"

namespace orvitel {

// Numbers the cues from 1 and shows each from 1 ms after its start, so that
// no two entries share a moment.
class SrtWriter final : public CueWriter {
 public:
  explicit SrtWriter(SrtEncoding encoding) : FEncoding(encoding) {}
  void Begin(std::string& out) override;
  void Cue(const SubtitleCue& cue, std::string& out) override;

 private:
  SrtEncoding FEncoding;
  int64_t FIndex = 1;
};

// One entry with its index and its time line as given (milliseconds from the
// video's start).
void AppendSrtEntry(std::string& out, int64_t index, int64_t startMs, int64_t endMs,
                    std::string_view text, SrtEncoding encoding);

}  // namespace orvitel
