#pragma once
// One video of an orvitel-srt run: its sidecars written, kept or not made,
// and the line that says which.

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "subtitles/MakeSubtitles.h"

namespace orvitel::tools {

struct BatchSettings {
  SubtitleSettings Subtitles;            // the program's, with the run's encoding and formats
  std::optional<int32_t> LengthSeconds;  // nullopt: each video's own duration
  bool Force = false;                    // replace sidecars that exist
};

enum class VideoOutcome { Written, Kept, Skipped, Failed };

struct VideoReport {
  VideoOutcome Outcome = VideoOutcome::Failed;
  std::string Line;          // what happened, for the progress line after the video's name
  bool WithoutData = false;  // written, but no entry shows GPS data
};

// Why a video's subtitles show no GPS data, as far as the settings and the
// track folder tell: GpsDataDir not set, not there, or without a day file
// for the days the video's subtitles read.
std::string NoDataReason(const std::string& trackDir, TDateTime videoStart, double lengthDays);

// Writes the video's sidecars of the settings' formats beside it unless its
// name does not decode; one that is there already is kept unless it is to be
// replaced, and the video is Kept when every one was. Never throws: an error is a
// Failed report naming it. Warnings of the writer (a day file that cannot be
// read) go to the sink in the tool's words, as UTF-8.
VideoReport SubtitleVideo(const std::string& videoPath, const BatchSettings& settings,
                          const LogSink& warnings);

}  // namespace orvitel::tools
