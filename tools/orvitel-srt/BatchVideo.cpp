#include "BatchVideo.h"

#include <cmath>
#include <exception>
#include <string>
#include <vector>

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

std::string JoinNames(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// An SRT file alone is reported as always; more formats name each file.
std::string WrittenNote(const SubtitleFormats& asked, const SubtitleResult& result,
                        const std::vector<std::string>& replaced, const std::string& keptNote) {
  if (asked == SubtitleFormats{SubtitleFormat::Srt})
    return replaced.empty() ? "" : ", replaced the existing SRT";
  std::vector<std::string> written;
  for (const std::string& path : result.Written) written.push_back(ExtractFileName(path));
  std::string note = ", wrote " + JoinNames(written);
  if (!replaced.empty()) note += " (replaced " + JoinNames(replaced) + ")";
  if (!keptNote.empty()) note += "; " + keptNote;
  return note;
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
  // Each sidecar is kept or replaced on its own; only the missing or
  // replaced ones are written.
  SubtitleSettings subtitles = settings.Subtitles;
  subtitles.Formats.clear();
  std::vector<std::string> kept;
  std::vector<std::string> replaced;
  for (const SubtitleFormat format : settings.Subtitles.Formats) {
    const std::string path = SidecarPath(videoPath, format);
    const bool exists = PathInfoOf(path).Kind != PathKind::None;
    if (exists && !settings.Force) {
      kept.push_back(ExtractFileName(path));
      continue;
    }
    if (exists) replaced.push_back(ExtractFileName(path));
    subtitles.Formats.push_back(format);
  }
  const std::string keptNote = kept.empty() ? std::string()
                                            : "kept the existing " + JoinNames(kept) +
                                                  " (--force replaces " +
                                                  (kept.size() == 1 ? "it" : "them") + ")";
  if (subtitles.Formats.empty()) return {VideoOutcome::Kept, keptNote};

  const SubtitleLength length =
      ChooseLength(settings.LengthSeconds,
                   settings.LengthSeconds ? DurationReading{} : ReadVideoDuration(videoPath),
                   settings.Subtitles.Track.VideoFileLength);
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
    VideoReport report{VideoOutcome::Written,
                       IntToStr(result.Entries) + " entries, " + IntToStr(result.WithData) +
                           " with GPS data (" + LengthNote(length) + ")" +
                           WrittenNote(settings.Subtitles.Formats, result, replaced, keptNote)};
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
