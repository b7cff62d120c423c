#pragma once
// One reader per container family. Each checks its own signature and returns
// the duration in seconds its headers give, or nullopt when they do not give
// one: wrong signature, headers cut short or inconsistent, zero rates.

#include <optional>

#include "video/ByteSource.h"

namespace orvitel {

std::optional<double> AviDurationSeconds(ByteSource& source);
// MP4, MOV and the other ISO base media files.
std::optional<double> IsoMediaDurationSeconds(ByteSource& source);
// Matroska and WebM.
std::optional<double> MatroskaDurationSeconds(ByteSource& source);

}  // namespace orvitel
