// TOrvitel's track-file operations: the form's settings handed to the daily
// track file functions.

#include "track/TrackFiles.h"

#include "app/Orvitel.h"

namespace orvitel {

void TOrvitel::FillRecord(TDateTime now, const GpsSample& sample, int32_t bias) {
  if (Publishing.FGpsData) orvitel::FillRecord(*Publishing.FGpsData, now, sample, bias);
}

// Without RecordPosition the spare fields are written as zeros, as they
// always were.
void TOrvitel::AppendRecord(const TGpsDataType& record, TDateTime time) {
  const LogSink log = [this](const std::string& message, int32_t level) {
    WriteLog(message, level);
  };
  if (Settings.FRecordPosition || !record.Sample.Position) {
    Publishing.FTrackAppender.Append(Settings.FGpsDataDir, record, time, log);
    return;
  }
  TGpsDataType withoutPosition = record;
  withoutPosition.Sample.Position.reset();
  Publishing.FTrackAppender.Append(Settings.FGpsDataDir, withoutPosition, time, log);
}

}  // namespace orvitel
