#pragma once
// The records a day report is made from: day files, and folders standing for
// their *.gpsdat files in name order, which is date order.

#include <string>
#include <vector>

#include "track/GpsDataType.h"

namespace orvitel::tools {

struct LoadedDays {
  std::vector<TGpsDataType> Records;
  std::vector<std::string> Files;     // the day files read, in order
  std::vector<std::string> Problems;  // one line each, naming the file
};

// A record that cannot be read ends the reading of its file: what came
// before it is kept, and the problem names the file and the record.
LoadedDays LoadDays(const std::vector<std::string>& paths);

}  // namespace orvitel::tools
