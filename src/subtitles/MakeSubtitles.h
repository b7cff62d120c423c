#pragma once
// The subtitle run: the subtitle file of a recorded video, made from the
// track files of the days around its start. The run makes the cues of the
// video's time line (CueTimeline) and hands them to the sidecar's output,
// whose writer turns them into the file's bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "subtitles/ExpandTemplate.h"
#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/TextSlots.h"
#include "track/TrackFiles.h"

namespace orvitel {

struct SubtitleSettings {
  TrackLoadSettings Track;                       // directory, time shift, video length (days)
  SlotTexts Texts;                               // templates of cameras 1..8; [0] unused
  TemplateContext Template;                      // threshold, live custom texts, regional settings
  SrtEncoding Encoding = SrtEncoding::Cp1251;    // of the SRT file's text
  SubtitleFormats Formats{SubtitleFormat::Srt};  // the sidecars written, in this order
  UnreadableSink Unreadable;  // set: day files not read whole told here, not logged
};

// What a run made, for a caller that reports it elsewhere than the log.
struct SubtitleResult {
  bool Decoded = false;  // false: the name did not decode and no file was made
  int64_t Entries = 0;
  int64_t WithData = 0;              // entries that show a record
  std::vector<std::string> Written;  // the paths of the sidecars written, in order
};

// Writes <video path without extension>.srt, and the other sidecars the
// formats name (.vtt, .ass, .gpx, .csv) from the same cues: one entry from every whole
// second of the clock and every record to the next, from the start in the
// video's name until the video length has passed, each showing the camera's
// template expanded with the last record reached when it is at most 2 s old.
// A record whose values cannot be shown (a corrupt one) shows as no data, and
// the report counts such records. Logs one report at level 5 on every way
// out (and a level-1 line for a name that does not decode, which makes no
// file). The ASS file's picture is the video's frame size when its container
// states it. Errors of the day files and the sidecars go on to the caller after
// the report is logged.
SubtitleResult MakeSubtitles(const std::string& videoPath, const SubtitleSettings& settings,
                             const LogSink& log);

}  // namespace orvitel
