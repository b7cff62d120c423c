#include "subtitles/SrtWriter.h"

#include "core/Numbers.h"
#include "subtitles/SrtTime.h"

namespace orvitel {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// An entry is shown from this long after the end of the one before it.
constexpr int64_t kStartDelayMs = 1;

}  // namespace

void SrtWriter::Begin(std::string& out) { out += SrtPreamble(FEncoding); }

void SrtWriter::Cue(const SubtitleCue& cue, std::string& out) {
  AppendSrtEntry(out, FIndex++, cue.StartMs + kStartDelayMs, cue.EndMs, cue.Text, FEncoding);
}

void AppendSrtEntry(std::string& out, int64_t index, int64_t startMs, int64_t endMs,
                    std::string_view text, SrtEncoding encoding) {
  out += IntToStr(index);
  out += kCrLf;
  out += SrtTimeRangeMs(startMs, endMs);
  out += kCrLf;
  AppendSrtText(out, text, encoding);
  out += kCrLf;
  out += kCrLf;
  out += kCrLf;
}

}  // namespace orvitel
