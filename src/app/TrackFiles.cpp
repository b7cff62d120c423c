// TOrvitel's track-file operations: the form's settings handed to the daily
// track file functions.

#include "track/TrackFiles.h"

#include "app/Orvitel.h"

namespace orvitel {

void TOrvitel::FillRecord(TDateTime now, int32_t status, TDateTime gpsTime, double speed,
                          long double course, int32_t bias) {
  if (Publishing.FGpsData)
    orvitel::FillRecord(*Publishing.FGpsData, now, status, gpsTime, speed, course, bias);
}

void TOrvitel::AppendRecord(const TGpsDataType& record, TDateTime time) {
  orvitel::AppendRecord(Settings.FGpsDataDir, record, time);
}

}  // namespace orvitel
