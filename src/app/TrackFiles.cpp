// TOrvitel's track-file operations: the form's settings handed to the daily
// track file functions.

#include "track/TrackFiles.h"

#include "app/Orvitel.h"

namespace orvitel {

void TOrvitel::FillRecord(TDateTime now, const GpsSample& sample, int32_t bias) {
  if (Publishing.FGpsData) orvitel::FillRecord(*Publishing.FGpsData, now, sample, bias);
}

// Without RecordPosition the spare fields are written as zeros, as they
// always were; without RecordExtras the record is version 3, as it always
// was, and with it version 4.
void TOrvitel::AppendRecord(const TGpsDataType& record, TDateTime time) {
  const LogSink log = [this](const std::string& message, int32_t level) {
    WriteLog(message, level);
  };
  const bool dropPosition = !Settings.FRecordPosition && record.Sample.Position;
  if (!dropPosition && record.HoldsExtras == Settings.FRecordExtras) {
    Publishing.FTrackAppender.Append(Settings.FGpsDataDir, record, time, log);
    return;
  }
  TGpsDataType written = record;
  if (dropPosition) written.Sample.Position.reset();
  written.HoldsExtras = Settings.FRecordExtras;
  Publishing.FTrackAppender.Append(Settings.FGpsDataDir, written, time, log);
}

}  // namespace orvitel
