#pragma once
// How long a recorded video plays, from its container's headers alone: AVI,
// MP4/MOV and Matroska/WebM, told apart by their first bytes. No frame is
// decoded and nothing is allocated by what the file claims, so a damaged or
// hostile file costs a bounded number of small reads.

#include <optional>
#include <string>

#include "video/ByteSource.h"

namespace orvitel {

// Seconds, or nullopt when the container is not one of those or its headers
// do not give a usable duration.
std::optional<double> VideoDurationSeconds(ByteSource& source);
// The same for a file named by its 8-bit path; nullopt when it cannot be opened.
std::optional<double> VideoDurationSeconds(const std::string& path);

}  // namespace orvitel
