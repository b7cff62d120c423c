#pragma once
// The frames an AVI file holds, counted: what is left of a recording whose
// headers were never finished. A recorder writes its frame counts and the
// index (idx1) only when it closes the file, so a file cut off by a power
// loss says 0 frames, or those of its first RIFF, and has no index; its data
// chunks are all there is.
//
//   LIST 'movi'   size 0 or stale while the file is written
//     '00dc' / '00db'   one frame of stream 0, compressed or not
//     '01wb' ...        other streams
//     LIST 'rec ' ...   frames grouped, entered the same way
//     'ix00' ...        OpenDML indexes, skipped
//   idx1 ...
//   RIFF 'AVIX'  LIST 'movi' ...   (OpenDML: the data past the first gigabyte)

#include <cstdint>
#include <optional>

#include "video/ByteSource.h"

namespace orvitel {

// Counts the whole data chunks of stream number stream (0 to 99) from begin to
// the end of the file, stopping at the first chunk the file does not hold
// whole or at zeros where a chunk should start (space set aside in advance).
// nullopt when the file holds more chunks than are worth walking.
std::optional<uint64_t> CountStreamChunks(ByteSource& source, uint64_t begin, uint32_t stream);

}  // namespace orvitel
