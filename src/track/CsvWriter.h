#pragma once
// A drive as comma-separated values, one line per record.

#include <ostream>
#include <span>

#include "track/GpsDataType.h"

namespace orvitel {

// Writes a header line and a line for every record, in their order; when a
// record holds the receiver's extras, every line has four columns more.
void WriteCsv(std::ostream& out, std::span<const TGpsDataType> records);

}  // namespace orvitel
