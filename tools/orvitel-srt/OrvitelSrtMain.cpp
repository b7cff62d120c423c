// orvitel-srt: the SRT files of a day of recordings in one run, made with the
// program's settings and subtitle writer, as its video-file mode makes one.
//   orvitel-srt [--settings FILE] [--length auto|SECONDS] [--encoding cp1251|utf-8]
//               [--formats LIST] [--force] PATH...
// A PATH is a video file or a folder of them (avi, mp4, mov, mkv, webm, not
// its subfolders, in name order). The settings are FILE, else
// GpsSettings.ini beside this executable, else GpsSettings.ini in the current
// directory. Exit status: 0 when every video whose name decodes has its SRT
// file, 1 when one does not or a path was not found, 2 for a command line or
// settings file that cannot be used.

#include <cstdio>
#include <string>
#include <vector>

#include "BatchVideo.h"
#include "SrtOptions.h"
#include "SrtOwners.h"
#include "ToolPlatform.h"
#include "ToolSettings.h"
#include "VideoList.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/Sidecar.h"

using namespace orvitel;
using namespace orvitel::tools;

namespace {

constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: orvitel-srt [--settings FILE] [--length auto|SECONDS] [--encoding cp1251|utf-8]\n"
    "                   [--formats LIST] [--force] PATH...\n"
    "Writes the SRT file of each video (a PATH, or the avi, mp4, mov, mkv and webm\n"
    "files of a PATH that is a folder) beside it, from the track files, as\n"
    "\"orvitel <video>\" does. Settings: FILE, else GpsSettings.ini beside this\n"
    "program, else GpsSettings.ini in the current directory.\n"
    "  --length auto     the subtitles span each video's duration, rounded up to\n"
    "                    whole seconds (VideoFileLength when the video does not\n"
    "                    tell it); the default\n"
    "  --length SECONDS  the subtitles span this many seconds\n"
    "  --encoding        of the SRT files; the default is the setting SrtEncoding\n"
    "  --formats LIST    the sidecars written, a comma list of srt, vtt, ass, gpx\n"
    "                    and csv; the default is the setting SubtitleFormats (srt)\n"
    "  --force           replace sidecars that exist; they are kept otherwise\n";

// Each line is out at once, so that progress shows and the order of standard
// output and standard error holds.
void Print(std::FILE* stream, const std::string& line) { WriteText(stream, line + "\n"); }

std::string Count(size_t n) { return IntToStr(static_cast<int64_t>(n)); }

struct Tally {
  size_t Written = 0, Kept = 0, Skipped = 0, Failed = 0;

  void Add(VideoOutcome outcome) {
    switch (outcome) {
      case VideoOutcome::Written:
        ++Written;
        break;
      case VideoOutcome::Kept:
        ++Kept;
        break;
      case VideoOutcome::Skipped:
        ++Skipped;
        break;
      case VideoOutcome::Failed:
        ++Failed;
        break;
    }
  }
};

int Usage(const std::string& problem) {
  Print(stderr, "orvitel-srt: " + problem);
  std::fputs(kUsage, stderr);
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = StartTool(argc, argv);
  if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string problem;
  const auto options = ParseSrtOptions(args, problem);
  if (!options) return Usage(problem);

  const RegionalSettings regional = UserRegionalSettings();
  const std::string settingsPath = FindSettingsFile(options->SettingsFile, ExecutablePath());
  if (settingsPath.empty())
    return Usage(std::string("no ") + kSettingsFileName +
                 " beside the program or in the current directory; name one with --settings");
  const auto settings = ReadToolSettings(settingsPath, regional.DecimalSeparator, problem);
  if (!settings) return Usage(problem);
  Print(stdout, "settings: " + settingsPath);
  for (const SettingsMessage& message : settings->Messages)
    Print(stderr,
          "orvitel-srt: " + settingsPath + ": " + TerminalText(SettingsMessageText(message)));

  const TOrvitelSettings& s = settings->Values;
  BatchSettings batch;
  batch.Subtitles.Track = {PathFromProgramText(s.FGpsDataDir), s.FGpsTimeShift, s.FVideoFileLength};
  batch.Subtitles.Texts = s.FTexts;
  batch.Subtitles.Template.MinSpeed = s.FMinSpeed;
  batch.Subtitles.Template.Regional = &regional;
  batch.Subtitles.Encoding = options->Encoding.value_or(s.FSrtEncoding);
  batch.Subtitles.Formats = options->Formats.value_or(s.FSubtitleFormats);
  batch.LengthSeconds = options->LengthSeconds;
  batch.Force = options->Force;

  const VideoListing listing = ListVideos(options->Paths);
  for (const std::string& path : listing.Problems)
    Print(stderr, "orvitel-srt: " + path + ": no such video file or readable folder");
  for (const std::string& path : listing.NotVideos)
    Print(stdout, path + ": skipped, not a video (" + kVideoExtensionList + ")");
  for (const std::string& path : listing.EmptyFolders)
    Print(stdout, path + ": no video files (" + kVideoExtensionList + ") in this folder");

  const size_t total = listing.Videos.size();
  Tally tally;
  size_t withoutData = 0;
  SrtOwners owners;
  for (size_t n = 0; n < total; ++n) {
    const std::string& video = listing.Videos[n];
    const std::string srt = SidecarPath(video, SubtitleFormat::Srt);
    VideoReport report;
    if (const auto owner = owners.OwnerOf(srt)) {
      report = {VideoOutcome::Skipped, "skipped, its SRT file " + ExtractFileName(srt) +
                                           " is the one of " + *owner + " above"};
    } else {
      report = SubtitleVideo(video, batch, [&video](const std::string& message, int32_t) {
        Print(stderr, "orvitel-srt: " + video + ": " + message);
      });
      if (report.Outcome == VideoOutcome::Written || report.Outcome == VideoOutcome::Kept)
        owners.Claim(srt, video);
    }
    tally.Add(report.Outcome);
    if (report.WithoutData) ++withoutData;
    Print(report.Outcome == VideoOutcome::Failed ? stderr : stdout,
          Count(n + 1) + "/" + Count(total) + " " + video + ": " + report.Line);
  }

  std::string summary = "videos: " + Count(total) + "; written " + Count(tally.Written) +
                        ", kept " + Count(tally.Kept) + ", skipped " + Count(tally.Skipped) +
                        ", failed " + Count(tally.Failed);
  if (!listing.Problems.empty()) summary += "; paths not found: " + Count(listing.Problems.size());
  if (!listing.NotVideos.empty()) summary += "; not videos: " + Count(listing.NotVideos.size());
  if (withoutData > 0)
    summary += "; without GPS data: " + Count(withoutData) + " (the video's line says why)";
  Print(stdout, summary);
  return tally.Failed == 0 && listing.Problems.empty() ? 0 : 1;
}
