#include "subtitles/TrackSidecarWriter.h"

#include <sstream>

#include "subtitles/CueSample.h"
#include "track/CsvWriter.h"
#include "track/GpxWriter.h"

namespace orvitel {

void TrackSidecarWriter::Cue(const SubtitleCue& cue, std::string& /*out*/) {
  const TGpsDataType* record = CueRecord(cue);
  if (record == nullptr) return;
  // A record is shown by the cues from its own moment on, one after another.
  if (FLast && SameRecord(*FLast, *record)) return;
  FLast = *record;
  FRecords.push_back(*record);
  FRecords.back().LocalTime += FTimeShift;
}

void TrackSidecarWriter::End(std::string& out) {
  std::ostringstream text;
  if (FKind == Kind::Gpx)
    WriteGpx(text, FRecords);
  else
    WriteCsv(text, FRecords);
  out += text.str();
}

}  // namespace orvitel
