#pragma once
// A recorded video's name carries its camera and its start time by the
// recording PC's clock: CAM<n>_YYMMDD_HHMMSS_mmm.<ext>, for example
// CAM2_240517_134501_250.avi is camera 2, 2024-05-17 13:45:01.250.

#include <string>

#include "core/DateTime.h"

namespace orvitel {

// Offset of the camera digit in a decodable name.
inline constexpr size_t kCameraDigitAt = 3;

// The start time of a file name (no directories), or 0 for any name that does
// not follow the pattern exactly: "CAM" in upper case, a camera digit 1..8,
// "_" at positions 5, 12 and 19, the first "." at position 23, and groups
// that convert to a date and time that exist. Never throws.
TDateTime DecodeVideoFileName(const std::string& name);

}  // namespace orvitel
