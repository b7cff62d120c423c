#pragma once
// The clip's own piece of the track: the records its cues show, each once,
// written as `orvitel-track export` writes a drive, as GPX or as CSV.

#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "subtitles/CueWriter.h"
#include "track/GpsDataType.h"

namespace orvitel {

// The records are those that fall within the video's span, in their order,
// with their local time as the day file holds it: the subtitles' time shift
// (days) is taken back. The file is made when the last cue has come, from as
// many records as the video's span holds.
class TrackSidecarWriter final : public CueWriter {
 public:
  enum class Kind { Gpx, Csv };
  TrackSidecarWriter(Kind kind, TDateTime timeShift) : FKind(kind), FTimeShift(timeShift) {}
  void Cue(const SubtitleCue& cue, std::string& out) override;
  void End(std::string& out) override;

 private:
  Kind FKind;
  TDateTime FTimeShift;
  std::optional<TGpsDataType> FLast;  // as the cues show it
  std::vector<TGpsDataType> FRecords;
};

}  // namespace orvitel
