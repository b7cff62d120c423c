#include "subtitles/AssWriter.h"

#include <algorithm>
#include <cstdint>

#include "core/Cp1251.h"
#include "core/Numbers.h"
#include "subtitles/CueLines.h"
#include "subtitles/SrtTime.h"
#include "subtitles/TextSlots.h"

namespace orvitel {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// As the SRT file: an entry is shown from this long after the cue's start.
constexpr int64_t kStartDelayMs = 1;
// Sizes in parts of the picture's height: the text, its outline, the
// distance from the picture's edges.
constexpr int kFontParts = 24;
constexpr int kOutlineParts = 360;
constexpr int kMarginParts = 36;
// A word joiner: after a backslash it keeps the next letter from being read
// as a line break or a hard space, and shows nothing.
constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";

int64_t Centiseconds(int64_t ms) { return (ms + 5) / 10; }

// h:mm:ss.cc
void AppendTime(std::string& out, int64_t cs) {
  out += IntToStr(cs / 360000);
  out += ':';
  out += ZeroPad(cs / 6000 % 60, 2);
  out += ':';
  out += ZeroPad(cs / 100 % 60, 2);
  out += '.';
  out += ZeroPad(cs % 100, 2);
}

// Braces would open and close override blocks; libass shows "\{" and "\}"
// as the braces themselves.
void AppendEscaped(std::string& out, std::string_view utf8) {
  for (const char c : utf8) {
    if (c == '{' || c == '}') out += '\\';
    out += c;
    if (c == '\\') out += kWordJoiner;
  }
}

}  // namespace

void AssWriter::Begin(std::string& out) {
  const int height = std::max(FLayout.Height, 1);
  const std::string font = IntToStr(std::max(height / kFontParts, 1));
  const std::string outline = IntToStr(std::max(height / kOutlineParts, 1));
  const std::string margin = IntToStr(height / kMarginParts);
  out += kUtf8ByteOrderMark;
  out += "[Script Info]\r\n; Orvitel GPS subtitles\r\nScriptType: v4.00+\r\n";
  out += "PlayResX: " + IntToStr(std::max(FLayout.Width, 1)) + "\r\n";
  out += "PlayResY: " + IntToStr(height) + "\r\n";
  out += "WrapStyle: 2\r\nScaledBorderAndShadow: yes\r\n\r\n";
  out +=
      "[V4+ Styles]\r\n"
      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
      "BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, "
      "BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n";
  for (int slot = 1; slot <= kTextSlots; ++slot)
    out += "Style: Cam" + IntToStr(slot) + ",Courier New," + font +
           ",&H00FFFFFF,&H000000FF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1," + outline +
           ",0,1," + margin + "," + margin + "," + margin + ",1\r\n";
  out +=
      "\r\n[Events]\r\n"
      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n";
}

void AssWriter::Cue(const SubtitleCue& cue, std::string& out) {
  // To the nearest hundredth: a cue that shows for less is left out.
  const int64_t start = Centiseconds(cue.StartMs + kStartDelayMs);
  const int64_t end = Centiseconds(cue.EndMs);
  if (end <= start) return;
  out += "Dialogue: 0,";
  AppendTime(out, start);
  out += ',';
  AppendTime(out, end);
  out += ",Cam" + IntToStr(FLayout.Camera) + ",,0,0,0,,";
  bool first = true;
  ForEachCueLine(Utf8FromCp1251(cue.Text), [&](std::string_view line) {
    if (!first) out += "\\N";
    first = false;
    AppendEscaped(out, line);
  });
  out += kCrLf;
}

}  // namespace orvitel
