#pragma once
// Appending records to the daily track files, mending a torn end first.

#include <cstdint>
#include <map>
#include <string>

#include "core/DateTime.h"
#include "track/GpsDataType.h"
#include "track/TrackFiles.h"

namespace orvitel {

class TBinaryFile;

// Appends records to the day files and knows, for each day file it wrote
// this run, the size it left it at. One instance lives as long as the run.
class TrackAppender {
 public:
  virtual ~TrackAppender() = default;

  // Appends the record to the day file of the time (see AppendRecord).
  // Before the first append to a day file, and whenever the file's size is
  // not what the last append left, the bytes after the last record that
  // loads are moved to a side file, with a level-1 log line. A failed append
  // leaves no part of its record; the first failure after a success and the
  // first success after a failure are logged (level 1). Never throws.
  void Append(const std::string& dir, const TGpsDataType& record, TDateTime time,
              const LogSink& log = nullptr);

 protected:
  // Runs just before a day file is opened; a test stands in for another
  // writer here.
  virtual void Opening(const std::string& /*dayFile*/) {}

 private:
  void MendTail(TBinaryFile& file, int64_t from, int64_t size, const LogSink& log);
  void Failed(const std::string& dayFile, const std::string& reason, const LogSink& log);
  void Succeeded(const LogSink& log);

  std::map<std::string, int64_t> FLeftAt;  // day file name -> its size after our append
  bool FFailing = false;                   // the last append failed
};

}  // namespace orvitel
