#pragma once
// The blocks of a Matroska segment whose Info has no Duration: a stream, or a
// recording cut off before the writer went back to fill it in. Its length is
// where the last cluster's last whole block ends:
//
//   Tracks      1654AE6B
//     TrackEntry  AE: TrackNumber D7, DefaultDuration 23E383 (nanoseconds a frame)
//   Cluster     1F43B675  (size may be unknown in a stream)
//     Timestamp   E7   unsigned, in ticks
//     SimpleBlock A3   track number (a size-like number), timestamp relative
//                      to the cluster's (signed 16-bit), flags, the frame
//     BlockGroup  A0: Block A1 (as SimpleBlock), BlockDuration 9B (ticks)
//
// A block lasts its BlockDuration, else its track's DefaultDuration, else
// nothing. A cluster of unknown size ends where an element of the segment's
// own level begins. Only clusters' headers are read on the way to the last
// one; a block the file does not hold whole does not count.

#include <cstdint>
#include <optional>

#include "video/ByteSource.h"

namespace orvitel {

// Seconds from the segment's start to the end of its last whole block,
// walking the segment's elements from begin (just after its Info) to end.
std::optional<double> LastBlockEndSeconds(ByteSource& source, uint64_t begin, uint64_t end,
                                          uint64_t nanosecondsPerTick);

}  // namespace orvitel
