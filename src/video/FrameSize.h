#pragma once
// The size of a video's picture as its container states it: AVI's main
// header, the first video track of a Matroska/WebM file, the first track of
// an MP4/MOV movie with a picture. Read as the durations are: a bounded
// number of small reads, nothing allocated by what the file claims.

#include <optional>
#include <string>

#include "video/ByteSource.h"

namespace orvitel {

inline constexpr int kMaxFrameSide = 16384;

struct FrameSize {
  int Width = 0;
  int Height = 0;
};

// nullopt when the container is another, states no size, or states one no
// picture has (zero, or beyond kMaxFrameSide on a side).
std::optional<FrameSize> ReadVideoFrameSize(ByteSource& source);
// The same for a file named by its 8-bit path; nullopt when it cannot be opened.
std::optional<FrameSize> ReadVideoFrameSize(const std::string& path);

}  // namespace orvitel
