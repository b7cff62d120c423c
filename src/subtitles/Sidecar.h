#pragma once
// A video's sidecar files: the subtitle file of each format, named after the
// video and kept beside it.

#include <memory>
#include <string>

#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleOutput.h"

namespace orvitel {

enum class SubtitleFormat { Srt };

// The video's path with the extension of its file name part (from its last
// '.') replaced by the format's, or the format's added when it has none.
std::string SidecarPath(const std::string& videoPath, SubtitleFormat format);

// The output of the video's sidecar of that format: its file is created
// now, replacing one of that name. Raises EInOutError when it cannot be.
std::unique_ptr<SubtitleOutput> CreateSidecar(const std::string& videoPath, SubtitleFormat format,
                                              SrtEncoding encoding);

}  // namespace orvitel
