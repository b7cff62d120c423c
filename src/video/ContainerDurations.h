#pragma once
// One reader per container family. Each checks its own signature and returns
// the duration its headers give or, for a file cut short, the length of the
// frames present; Unknown for a wrong signature, headers cut short or
// inconsistent, zero rates.

#include "video/ByteSource.h"
#include "video/DurationReading.h"

namespace orvitel {

DurationReading ReadAviDuration(ByteSource& source);
// MP4, MOV and the other ISO base media files, fragmented or not.
DurationReading ReadIsoMediaDuration(ByteSource& source);
// Matroska and WebM.
DurationReading ReadMatroskaDuration(ByteSource& source);

}  // namespace orvitel
