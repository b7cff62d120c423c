#pragma once
// One subtitle cue: a stretch of a video's time line and what it shows,
// before any format is chosen for it. The subtitle run makes the cues; a
// writer per format turns them into a sidecar's bytes.

#include <cstdint>
#include <string>

#include "track/GpsDataType.h"

namespace orvitel {

struct SubtitleCue {
  // Milliseconds from the video's start. A cue begins where the one before
  // it ended; a format that cannot let cues touch shifts the start itself.
  int64_t StartMs = 0;
  int64_t EndMs = 0;
  // The record the text was made with; nullptr when it shows no data. It
  // lives as long as the call that hands the cue on.
  const TGpsDataType* Sample = nullptr;
  std::string Text;  // the camera's template expanded, code page 1251
};

}  // namespace orvitel
