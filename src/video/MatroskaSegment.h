#pragma once
// A Matroska or WebM file begins with its EBML header (1A45DFA3); the
// Segment (18538067) after it holds everything else, and its size may be
// unknown while a recording is written.

#include <optional>

#include "video/ByteSource.h"
#include "video/EbmlElements.h"

namespace orvitel {

// The first Segment at the top level of a file whose first element is the
// EBML header; nothing in any other file. The walk counts against budget.
std::optional<EbmlElement> FindMatroskaSegment(ByteSource& source, int& budget);

}  // namespace orvitel
