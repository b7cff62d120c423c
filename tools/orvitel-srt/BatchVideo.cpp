#include "BatchVideo.h"

#include <exception>

#include "SubtitleLength.h"
#include "core/FileSystem.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/Sidecar.h"
#include "subtitles/VideoFileName.h"
#include "video/VideoDuration.h"

namespace orvitel::tools {
namespace {

// The writer's report goes to the log at this level; the tool prints counts
// of its own and passes on only what is worse.
constexpr int32_t kReportLevel = 5;

std::string LengthNote(const SubtitleLength& length) {
  const std::string seconds = IntToStr(length.Seconds) + " s";
  switch (length.Source) {
    case LengthSource::Given:
      return "length " + seconds + ", as given";
    case LengthSource::Video:
      return "length " + seconds + ", the video's";
    case LengthSource::Setting:
      break;
  }
  return "length " + seconds + " from VideoFileLength: the video does not tell its duration";
}

}  // namespace

VideoReport SubtitleVideo(const std::string& videoPath, const BatchSettings& settings,
                          const LogSink& warnings) {
  if (DecodeVideoFileName(ExtractFileName(videoPath)) == 0)
    return {VideoOutcome::Skipped,
            "skipped, the name does not decode (CAM<n>_YYMMDD_HHMMSS_mmm.<ext> expected)"};
  const std::string srtPath = SidecarPath(videoPath, SubtitleFormat::Srt);
  const bool exists = PathInfoOf(srtPath).Kind != PathKind::None;
  if (exists && !settings.Force)
    return {VideoOutcome::Kept,
            "kept the existing " + ExtractFileName(srtPath) + " (--force replaces it)"};

  const SubtitleLength length =
      ChooseLength(settings.LengthSeconds,
                   settings.LengthSeconds ? std::nullopt : VideoDurationSeconds(videoPath),
                   settings.Subtitles.Track.VideoFileLength);
  SubtitleSettings subtitles = settings.Subtitles;
  subtitles.Track.VideoFileLength = length.Days;
  try {
    const SubtitleResult result =
        MakeSubtitles(videoPath, subtitles, [&warnings](const std::string& message, int32_t level) {
          if (level < kReportLevel && warnings) warnings(message, level);
        });
    if (!result.Decoded) return {VideoOutcome::Skipped, "skipped, the name does not decode"};
    return {VideoOutcome::Written, IntToStr(result.Entries) + " entries, " +
                                       IntToStr(result.WithData) + " with GPS data (" +
                                       LengthNote(length) + ")" +
                                       (exists ? ", replaced the existing SRT" : "")};
  } catch (const std::exception& error) {
    return {VideoOutcome::Failed, std::string("failed: ") + error.what()};
  }
}

}  // namespace orvitel::tools
