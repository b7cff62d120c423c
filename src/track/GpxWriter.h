#pragma once
// A drive as a GPX 1.1 track.

#include <cstdint>
#include <ostream>
#include <span>

#include "track/GpsDataType.h"

namespace orvitel {

// A longer pause between two points of the track starts a new segment.
inline constexpr int64_t kGpxSegmentGapMs = 10000;

// Writes one track of the records that have a position, in their order.
void WriteGpx(std::ostream& out, std::span<const TGpsDataType> records);

}  // namespace orvitel
