#pragma once
// The daily track files: one file per day of the PC's local clock, named
// <dir>yyyy-mm-dd.gpsdat, holding the records appended during that day.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "track/GpsDataType.h"
#include "track/LogSink.h"

namespace orvitel {

using RecordList = std::vector<std::unique_ptr<TGpsDataType>>;

// dir + "yyyy-mm-dd.gpsdat" for the date's whole-day part; empty when dir is.
std::string GpsDataFileName(const std::string& dir, TDateTime date);

// The live record from one sampling tick: the sample as the record keeps it
// (the speed as a double, the course rounded with halves to even, a position
// the spare fields can hold), the bias (minutes) in days. The custom texts
// are not touched.
void FillRecord(TGpsDataType& record, TDateTime now, const GpsSample& sample, int32_t bias);

// Appends the record to the day file of the time, creating the file when
// missing and never emptying it. Never throws; a failed append reports
// nothing. A write that fails part-way cuts the file back to its old length,
// so that no partial record is left for the loader to misread. The end of the
// file is mended first as TrackAppender does, by one appender the callers of
// this function share; the log receives its line.
void AppendRecord(const std::string& dir, const TGpsDataType& record, TDateTime time,
                  const LogSink& log = nullptr);

struct TrackLoadSettings {
  std::string Dir;
  double TimeShift = 0;        // days subtracted from every loaded LocalTime
  double VideoFileLength = 0;  // days; decides how many days are read
};

// Reads the day files from the day before startDay to startDay + whole days
// of the video length + 1, appending every record to the list (emptied
// first) and a line per day to the report (emptied first). A record that
// cannot be read ends its file with a level-1 log line and no report line.
// A file the recorder appends to meanwhile is read to its new end; a record
// it has not finished writing is left out without a log line.
// A file that exists but cannot be opened ends the load with EInOutError.
void LoadRecords(const TrackLoadSettings& settings, int64_t startDay, RecordList& records,
                 std::string& report, const LogSink& log);

// Receives each record as it is read, its LocalTime already shifted.
using RecordSink = std::function<void(TGpsDataType&& record)>;

// Told of a day file that cannot be read to its end, with the reason.
using UnreadableSink = std::function<void(const std::string& dayFile, const std::string& reason)>;

// The same, handing each record to the sink instead of keeping it, for a
// caller that keeps only what it needs. With an unreadable sink, a day file
// that cannot be read to its end is told there instead of in the log, so
// that a tool can say it in its own words.
void LoadRecords(const TrackLoadSettings& settings, int64_t startDay, const RecordSink& sink,
                 std::string& report, const LogSink& log, const UnreadableSink& unreadable = {});

}  // namespace orvitel
