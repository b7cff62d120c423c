// TOrvitel's track-file operations: the form's settings handed to the daily
// track file functions.

#include "track/TrackFiles.h"

#include "app/Orvitel.h"
#include "track/RecordPosition.h"

namespace orvitel {

void TOrvitel::FillRecord(TDateTime now, int32_t status, TDateTime gpsTime, double speed,
                          long double course, int32_t bias) {
  if (Publishing.FGpsData)
    orvitel::FillRecord(*Publishing.FGpsData, now, status, gpsTime, speed, course, bias);
}

// Without RecordPosition the spare fields are written as zeros, as they
// always were.
void TOrvitel::AppendRecord(const TGpsDataType& record, TDateTime time) {
  const LogSink log = [this](const std::string& message, int32_t level) {
    WriteLog(message, level);
  };
  if (Settings.FRecordPosition || !GetRecordPosition(record)) {
    Publishing.FTrackAppender.Append(Settings.FGpsDataDir, record, time, log);
    return;
  }
  TGpsDataType withoutPosition = record;
  ClearRecordPosition(withoutPosition);
  Publishing.FTrackAppender.Append(Settings.FGpsDataDir, withoutPosition, time, log);
}

}  // namespace orvitel
