#pragma once
// The clip's own piece of the track: the records its cues show, each once,
// written as `orvitel-track export` writes a drive, as GPX or as CSV.

#include <vector>

#include "subtitles/CueWriter.h"
#include "track/GpsDataType.h"

namespace orvitel {

// The records are those that fall within the video's span, in their order;
// the file is made when the last cue has come, from as many records as the
// video's span holds.
class TrackSidecarWriter final : public CueWriter {
 public:
  enum class Kind { Gpx, Csv };
  explicit TrackSidecarWriter(Kind kind) : FKind(kind) {}
  void Cue(const SubtitleCue& cue, std::string& out) override;
  void End(std::string& out) override;

 private:
  Kind FKind;
  std::vector<TGpsDataType> FRecords;
};

}  // namespace orvitel
