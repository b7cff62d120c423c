#include "subtitles/CueSample.h"

namespace orvitel {

const TGpsDataType* CueRecord(const SubtitleCue& cue) { return cue.Sample; }

// The record's bytes tell every field it stores.
bool SameRecord(const TGpsDataType& a, const TGpsDataType& b) {
  return a.Serialize() == b.Serialize();
}

}  // namespace orvitel
