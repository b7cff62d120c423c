// TOrvitel's track-file operations: the form's settings handed to the daily
// track file functions.

#include "track/TrackFiles.h"

#include "app/Orvitel.h"

namespace orvitel {

std::string TOrvitel::GpsDataFileName(TDateTime date) const {
  return orvitel::GpsDataFileName(FGpsDataDir, date);
}

void TOrvitel::FillRecord(TDateTime now, int32_t status, TDateTime gpsTime, double speed,
                          long double course, int32_t bias) {
  if (FGpsData) orvitel::FillRecord(*FGpsData, now, status, gpsTime, speed, course, bias);
}

void TOrvitel::AppendRecord(const TGpsDataType& record, TDateTime time) {
  orvitel::AppendRecord(FGpsDataDir, record, time);
}

void TOrvitel::LoadRecords(int64_t startDay, std::vector<std::unique_ptr<TGpsDataType>>& records,
                           std::string& report) {
  const TrackLoadSettings settings{FGpsDataDir, FGpsTimeShift, FVideoFileLength};
  orvitel::LoadRecords(
      settings, startDay, records, report,
      [this](const std::string& message, int32_t level) { WriteLog(message, level); });
}

}  // namespace orvitel
