#pragma once
// What a cue tells of the record it shows, for the formats that write the
// records themselves rather than the text.

#include "subtitles/SubtitleCue.h"
#include "track/GpsDataType.h"

namespace orvitel {

// The record the cue's text was made with; nullptr when it shows no data.
const TGpsDataType* CueRecord(const SubtitleCue& cue);

// Whether two records are the same one: equal in every field a day file
// stores. The cues that show a record in turn hand on the same one.
bool SameRecord(const TGpsDataType& a, const TGpsDataType& b);

}  // namespace orvitel
