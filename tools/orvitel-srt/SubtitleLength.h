#pragma once
// How long a video's subtitles run: a length given on the command line, else
// the video's own duration, else the VideoFileLength setting.

#include <cstdint>
#include <optional>
#include <string>

#include "video/DurationReading.h"

namespace orvitel::tools {

// A container claiming more than this is taken as damaged: its subtitles
// would run to gigabytes.
inline constexpr int64_t kLongestVideoSeconds = 7 * 24 * 3600;

// The whole seconds that cover a duration; nullopt for one that is no
// length of time or longer than kLongestVideoSeconds. The duration is taken
// to whole milliseconds first, the writer's unit, so that a float's noise
// just past a whole second adds nothing.
std::optional<int64_t> WholeSecondsCovering(double seconds);

// Video: the container states it; Counted: what a recording cut short holds.
enum class LengthSource { Given, Video, Counted, Setting };

struct SubtitleLength {
  double Days = 0;  // for the writer
  int64_t Seconds = 0;
  LengthSource Source = LengthSource::Setting;
  // Why the setting applies: an MP4 without its movie box is told apart.
  DurationBasis VideoBasis = DurationBasis::Unknown;
};

SubtitleLength ChooseLength(std::optional<int32_t> givenSeconds, std::optional<double> videoSeconds,
                            double settingDays);
SubtitleLength ChooseLength(std::optional<int32_t> givenSeconds, const DurationReading& video,
                            double settingDays);

// Where the length came from, for the video's line: "length 4 s, the video's".
std::string LengthNote(const SubtitleLength& length);

}  // namespace orvitel::tools
