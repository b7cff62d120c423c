#pragma once
// Reading one day file while the recorder may still be appending to it.

#include <cstdint>

#include "track/TrackFiles.h"

namespace orvitel {

class TBinaryFile;

// Reads the records from the file's position to its end, handing each to the
// sink, and returns how many it read. A file that grows meanwhile is read on
// to its new end. A record that cannot be read ends the reading with its
// error, except a record cut off by the end of a file whose size changed
// during the reading: that one is still being written, and the reading ends
// quietly before it.
int64_t ReadDayFile(TBinaryFile& file, const RecordSink& sink);

}  // namespace orvitel
