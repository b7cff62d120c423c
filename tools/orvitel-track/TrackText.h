#pragma once
// Track records as text: one line per record, the form orvitel-track prints
// and reads back.

#include <optional>
#include <string>

#include "core/DateTime.h"
#include "track/GpsDataType.h"

namespace orvitel::tools {

// "yyyy-mm-ddThh:mm:ss.zzz" (the milliseconds may be left out).
std::optional<TDateTime> ParseTimestamp(const std::string& text);
std::string FormatTimestamp(TDateTime value);

// LocalTime GpsTime Speed Heading Status TzBias(days) Extra1 Extra2
//   [extras=Satellites,Hdop,Altitude,FixQuality] [index:text ...]
// with the extras of a version-4 record only, "-" for a value it lacks.
std::string DescribeRecord(const TGpsDataType& record);

}  // namespace orvitel::tools
