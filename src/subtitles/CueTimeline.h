#pragma once
// The time line of one video's subtitles: the records of the days around it,
// kept as far as they can be used, and the cues they make. A cue runs from
// one boundary to the next; boundaries fall on every whole second of the
// clock and on every record. A cue shows the last record reached while that
// record is at most 2 s older than the cue's end, and no data otherwise.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/DateTime.h"
#include "subtitles/ExpandTemplate.h"
#include "subtitles/SubtitleCue.h"
#include "track/GpsDataType.h"

namespace orvitel {

using CueSink = std::function<void(const SubtitleCue& cue)>;

class CueTimeline {
 public:
  struct Counts {
    int64_t WithData = 0;
    int64_t WithoutData = 0;
    int64_t Unshown = 0;  // records whose values could not be shown
  };

  // start: the video's start (local time); length: how long its cues run,
  // in days. Cues are made while a cue starts no later than start + length.
  CueTimeline(TDateTime start, TDateTime length);

  // One record as the day files deliver it, in their order.
  void Add(TGpsDataType&& record);

  // Makes the cues in time order, each with the template expanded at its
  // start, and hands each to the sink. A record whose values cannot be shown
  // (a corrupt one) shows as no data. Raises what the sink raises.
  void Make(const std::string& text, const TemplateContext& context, const CueSink& sink);

  // What Make has made so far, also after it raised an error.
  const Counts& Made() const { return FCounts; }

 private:
  // A record kept whole but for its custom texts (a cue shows the live
  // ones), and its time in whole milliseconds.
  struct Sample {
    int64_t Ms;
    TGpsDataType Record;
  };

  TDateTime FStart;
  int64_t FStartMs;
  int64_t FLengthMs;
  int64_t FLastUsedMs;
  bool FReachedStart = false;
  std::deque<Sample> FSamples;  // no relocation while it grows
  Counts FCounts;
};

}  // namespace orvitel
