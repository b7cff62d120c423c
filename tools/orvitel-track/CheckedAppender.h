#pragma once
// Appending records as the recorder does, for a tool that must say when a
// record was not written: the recorder's appender only logs.

#include <string>

#include "core/DateTime.h"
#include "track/GpsDataType.h"
#include "track/TrackAppender.h"

namespace orvitel::tools {

// The folder as the day files' prefix, whether or not it is named with its
// trailing separator.
std::string FolderPrefix(const std::string& dir);

class CheckedAppender {
 public:
  // Appends the record to the day file of the time in the folder (a
  // FolderPrefix); false after a line on stderr naming the day file and the
  // reason when it was not written.
  bool Append(const std::string& dir, const TGpsDataType& record, TDateTime time);

 private:
  TrackAppender FAppender;
};

}  // namespace orvitel::tools
