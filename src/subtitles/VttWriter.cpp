#include "subtitles/VttWriter.h"

#include <cstdint>

#include "core/Cp1251.h"
#include "subtitles/CueLines.h"
#include "subtitles/SrtTime.h"

namespace orvitel {
namespace {

// As the SRT file: an entry is shown from this long after the cue's start.
constexpr int64_t kStartDelayMs = 1;

void AppendTime(std::string& out, int64_t ms) {
  out += ZeroPad(ms / 3600000, 2);
  out += ':';
  out += ZeroPad(ms / 60000 % 60, 2);
  out += ':';
  out += ZeroPad(ms / 1000 % 60, 2);
  out += '.';
  out += ZeroPad(ms % 1000, 3);
}

void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

void VttWriter::Begin(std::string& out) { out += "WEBVTT\n\n"; }

void VttWriter::Cue(const SubtitleCue& cue, std::string& out) {
  const int64_t start = cue.StartMs + kStartDelayMs;
  if (cue.EndMs <= start) return;
  AppendTime(out, start);
  out += " --> ";
  AppendTime(out, cue.EndMs);
  out += '\n';
  const std::string utf8 = Utf8FromCp1251(cue.Text);
  if (!utf8.empty())
    ForEachCueLine(utf8, [&out](std::string_view line) {
      if (line.empty()) {
        out += ' ';
      } else {
        AppendEscaped(out, line);
      }
      out += '\n';
    });
  out += '\n';
}

}  // namespace orvitel
