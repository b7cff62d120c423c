#include "SubtitleLength.h"

#include <cmath>

#include "core/DateTime.h"
#include "core/Numbers.h"

namespace orvitel::tools {
namespace {

constexpr int64_t kMsPerSecond = 1000;

}  // namespace

std::optional<int64_t> WholeSecondsCovering(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > static_cast<double>(kLongestVideoSeconds))
    return std::nullopt;
  const auto ms = static_cast<int64_t>(std::llround(seconds * kMsPerSecond));
  return (ms + kMsPerSecond - 1) / kMsPerSecond;
}

SubtitleLength ChooseLength(std::optional<int32_t> givenSeconds, std::optional<double> videoSeconds,
                            double settingDays) {
  if (givenSeconds) return {SecondsToDays(*givenSeconds), *givenSeconds, LengthSource::Given};
  if (videoSeconds) {
    if (const auto whole = WholeSecondsCovering(*videoSeconds))
      return {SecondsToDays(static_cast<int32_t>(*whole)), *whole, LengthSource::Video};
  }
  // The setting as the program holds it, so the subtitles match its own.
  return {settingDays, RoundHalfEven(DaysToSeconds(settingDays)), LengthSource::Setting};
}

SubtitleLength ChooseLength(std::optional<int32_t> givenSeconds, const DurationReading& video,
                            double settingDays) {
  SubtitleLength length = ChooseLength(givenSeconds, video.Seconds, settingDays);
  if (length.Source == LengthSource::Video && video.Basis == DurationBasis::FramesPresent)
    length.Source = LengthSource::Counted;
  length.VideoBasis = video.Basis;
  return length;
}

std::string LengthNote(const SubtitleLength& length) {
  const std::string seconds = IntToStr(length.Seconds) + " s";
  switch (length.Source) {
    case LengthSource::Given:
      return "length " + seconds + ", as given";
    case LengthSource::Video:
      return "length " + seconds + ", the video's";
    case LengthSource::Counted:
      return "length " + seconds + ", counted from the frames present";
    case LengthSource::Setting:
      break;
  }
  if (length.VideoBasis == DurationBasis::NoMovieBox)
    return "length " + seconds +
           " from VideoFileLength: the video has no movie box (moov), its recording was cut off "
           "before it was finished";
  return "length " + seconds + " from VideoFileLength: the video does not tell its duration";
}

}  // namespace orvitel::tools
