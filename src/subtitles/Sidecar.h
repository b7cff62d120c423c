#pragma once
// A video's sidecar files: the subtitle file of each format, named after the
// video and kept beside it.

#include <memory>
#include <string>

#include "core/DateTime.h"
#include "subtitles/AssWriter.h"
#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/SubtitleOutput.h"

namespace orvitel {

// What the formats need to know of the video beyond its cues.
struct SidecarOptions {
  SrtEncoding Encoding = SrtEncoding::Cp1251;  // of the SRT file's text
  AssLayout Layout;                            // the ASS file's camera slot and picture
  TDateTime TimeShift = 0;  // days the records were moved earlier by for the cues
};

// The video's path with the extension of its file name part (from its last
// '.') replaced by the format's, or the format's added when it has none.
std::string SidecarPath(const std::string& videoPath, SubtitleFormat format);

// The output of the video's sidecar of that format: its file is created
// now, replacing one of that name. Raises EInOutError when it cannot be.
std::unique_ptr<SubtitleOutput> CreateSidecar(const std::string& videoPath, SubtitleFormat format,
                                              const SidecarOptions& options);

}  // namespace orvitel
