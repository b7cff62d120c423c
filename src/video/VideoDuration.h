#pragma once
// How long a recorded video plays, from its container: AVI, MP4/MOV and
// Matroska/WebM, told apart by their first bytes. The headers are read where
// they state the length; a recording cut short is measured by what it holds.
// No frame is decoded and nothing is allocated by what the file claims, so a
// damaged or hostile file costs a bounded number of small reads.

#include <optional>
#include <string>

#include "video/ByteSource.h"
#include "video/DurationReading.h"

namespace orvitel {

DurationReading ReadVideoDuration(ByteSource& source);
// The same for a file named by its 8-bit path; Unknown when it cannot be opened.
DurationReading ReadVideoDuration(const std::string& path);

// Just the seconds, or nullopt when the length is not known.
std::optional<double> VideoDurationSeconds(ByteSource& source);
std::optional<double> VideoDurationSeconds(const std::string& path);

}  // namespace orvitel
