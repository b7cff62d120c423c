#pragma once
// The records an export or a day report is made from: day files, and
// folders standing for their *.gpsdat files in name order, which is date
// order.

#include <string>
#include <vector>

#include "track/GpsDataType.h"

namespace orvitel::tools {

struct DayFileList {
  std::vector<std::string> Files;     // the day files named or found, in order
  std::vector<std::string> Problems;  // one line each, naming the folder
};

struct LoadedDays {
  std::vector<TGpsDataType> Records;
  std::vector<std::string> Files;     // the day files read, in order
  std::vector<std::string> Problems;  // one line each, naming the file
};

// The name ends in .gpsdat, in any case.
bool IsDayFileName(const std::string& name);

// A path that is a folder stands for its day files; any other is taken as
// a day file, whether or not it exists.
DayFileList ListDayFiles(const std::vector<std::string>& paths);

// A record that cannot be read ends the reading of its file: what came
// before it is kept, and the problem names the file and the record.
void LoadDayFile(const std::string& path, LoadedDays& days);

// Both of the above, for every path.
LoadedDays LoadDays(const std::vector<std::string>& paths);

}  // namespace orvitel::tools
