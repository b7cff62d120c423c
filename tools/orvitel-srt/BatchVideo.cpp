#include "BatchVideo.h"

#include <cmath>
#include <exception>

#include "SrtOwners.h"
#include "SubtitleLength.h"
#include "ToolPlatform.h"
#include "VideoFileNames.h"
#include "VideoNameProblem.h"
#include "core/FileSystem.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/Sidecar.h"
#include "subtitles/VideoFileName.h"
#include "track/TrackFiles.h"
#include "video/VideoDuration.h"

namespace orvitel::tools {
namespace {

// The loader reads the day before the video's and the days its length spans,
// and one more.
constexpr int64_t kDaysBefore = 1;
constexpr int64_t kDaysAfter = 1;

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (IsPathDelimiter(path.back()) || path.back() == '/')) path.pop_back();
  return path;
}

// Windows takes "/" between folders too, but the program finds a video's
// name after its last delimiter: "videos/CAM1_....mp4" would not decode.
std::string WithNativeDelimiters(std::string path) {
  for (char& c : path)
    if (c == '/') c = kPathDelimiter;
  return path;
}

}  // namespace

std::string NoDataReason(const std::string& trackDir, TDateTime videoStart, double lengthDays) {
  if (trackDir.empty()) return "GpsDataDir is not set, so no track file is read";
  const std::string folder = WithoutTrailingSeparator(trackDir);
  if (!DirectoryExists(folder))
    return "the track folder " + folder + " (GpsDataDir) does not exist";
  const int64_t first = static_cast<int64_t>(std::floor(videoStart)) - kDaysBefore;
  const int64_t last = static_cast<int64_t>(std::floor(videoStart + lengthDays)) + kDaysAfter;
  for (int64_t day = first; day <= last; ++day)
    if (FileExists(GpsDataFileName(trackDir, static_cast<TDateTime>(day))))
      return "the track files in " + folder + " hold no record from the video's time";
  return "the track folder " + folder + " has no day file for the video's time (" +
         ExtractFileName(GpsDataFileName(trackDir, std::floor(videoStart))) + ")";
}

VideoReport SubtitleVideo(const std::string& namedPath, const BatchSettings& settings,
                          const LogSink& warnings) {
  const std::string videoPath = WithNativeDelimiters(namedPath);
  const std::string name = ExtractFileName(videoPath);
  // "CAM2_*" names the SRT files of the videos too; one is never its own video.
  if (!IsVideoFileName(name))
    return {VideoOutcome::Skipped,
            "skipped, not a video (" + std::string(kVideoExtensionList) + ")"};
  const TDateTime start = DecodeVideoFileName(name);
  if (start == 0)
    return {VideoOutcome::Skipped, "skipped, the name does not decode: " + VideoNameProblem(name)};
  const std::string srtPath = SidecarPath(videoPath, SubtitleFormat::Srt);
  const bool exists = PathInfoOf(srtPath).Kind != PathKind::None;
  if (exists && !settings.Force)
    return {VideoOutcome::Kept,
            "kept the existing " + ExtractFileName(srtPath) + " (--force replaces it)"};

  const SubtitleLength length =
      ChooseLength(settings.LengthSeconds,
                   settings.LengthSeconds ? DurationReading{} : ReadVideoDuration(videoPath),
                   settings.Subtitles.Track.VideoFileLength);
  SubtitleSettings subtitles = settings.Subtitles;
  subtitles.Track.VideoFileLength = length.Days;
  // The tool speaks English: a day file it cannot read is told in its words,
  // not in the program's log text.
  subtitles.Unreadable = [&warnings](const std::string& dayFile, const std::string& reason) {
    if (warnings)
      warnings("the day file " + dayFile + " cannot be read to its end (" + reason +
                   "); its records before that are used",
               kLogErrors);
  };
  try {
    const SubtitleResult result =
        MakeSubtitles(videoPath, subtitles, [&warnings](const std::string& message, int32_t level) {
          // The tool prints counts of its own: only what is worse than the
          // writer's report is passed on, in the tool's text.
          if (level < kLogReports && warnings) warnings(TerminalText(message), level);
        });
    if (!result.Decoded) return {VideoOutcome::Skipped, "skipped, the name does not decode"};
    VideoReport report{VideoOutcome::Written, IntToStr(result.Entries) + " entries, " +
                                                  IntToStr(result.WithData) + " with GPS data (" +
                                                  LengthNote(length) + ")" +
                                                  (exists ? ", replaced the existing SRT" : "")};
    if (length.Source == LengthSource::Setting)
      report.Line += "; --length SECONDS or VideoFileLength sets the length";
    const int camera = name[kCameraDigitAt] - '0';
    if (subtitles.Texts[static_cast<size_t>(camera)].empty())
      report.Line += "; Text" + IntToStr(camera) + " in [OutPut] is empty, so every entry is blank";
    if (result.WithData == 0 && result.Entries > 0) {
      report.WithoutData = true;
      report.Line += "; no GPS data: " +
                     NoDataReason(subtitles.Track.Dir, start, subtitles.Track.VideoFileLength);
    }
    return report;
  } catch (const std::exception& error) {
    return {VideoOutcome::Failed, std::string("failed: ") + error.what()};
  }
}

}  // namespace orvitel::tools
