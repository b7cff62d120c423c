#pragma once
// Advanced SubStation Alpha, the styled subtitles players render with
// libass: a script header sized to the video's picture, one style per
// camera slot and a dialogue line per cue, in UTF-8 after a byte-order mark.

#include "subtitles/CueWriter.h"

namespace orvitel {

struct AssLayout {
  int Camera = 1;  // the slot whose style the cues take, 1..8
  // The picture the script's coordinates span: the video's frame size.
  int Width = 1920;
  int Height = 1080;
};

// Every slot's style puts its text bottom-left in a monospaced font with a
// dark outline, sized to the picture's height; lines break where the text
// breaks (\N) and nowhere else. Cues are timed as the SRT file times them,
// to the nearest hundredth of a second, which the format holds; one that
// would show for no time at all there is left out.
class AssWriter final : public CueWriter {
 public:
  explicit AssWriter(const AssLayout& layout) : FLayout(layout) {}
  void Begin(std::string& out) override;
  void Cue(const SubtitleCue& cue, std::string& out) override;

 private:
  AssLayout FLayout;
};

}  // namespace orvitel
