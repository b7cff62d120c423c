#include "ReportVideos.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "ReportText.h"
#include "VideoList.h"
#include "core/DateTime.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "subtitles/VideoFileName.h"
#include "track/ExportText.h"
#include "video/VideoDuration.h"

namespace orvitel::tools {
namespace {

// The files the tools write beside a video, in the order they are listed.
constexpr std::array<std::string_view, 5> kSidecarExtensions = {".srt", ".vtt", ".ass", ".gpx",
                                                                ".csv"};
constexpr char kWebVttExtension[] = ".vtt";
// A larger track is linked rather than carried in the page.
constexpr size_t kMaxInlineTrackBytes = 512 * 1024;
constexpr double kMsPerSecond = 1000.0;
// No recording runs longer: a header claiming more is not believed.
constexpr double kMaxVideoSeconds = 7 * 86400.0;

}  // namespace

VideoFinding FindReportVideos(const std::vector<std::string>& folders) {
  VideoFinding finding;
  if (folders.empty()) return finding;
  VideoListing listing = ListVideos(folders);
  finding.Problems = std::move(listing.Problems);
  for (const std::string& path : listing.Videos) {
    const std::string name = FileNameOf(path);
    const std::optional<int64_t> start = CalendarMilliseconds(DecodeVideoFileName(name));
    if (!IsVideoFileName(name) || !start) continue;
    ReportVideo video;
    video.Path = path;
    video.Camera = name[kCameraDigitAt] - '0';
    video.StartMs = *start;
    if (const auto seconds = VideoDurationSeconds(path);
        seconds && *seconds >= 0 && *seconds <= kMaxVideoSeconds)
      video.DurationMs = static_cast<int64_t>(std::llround(*seconds * kMsPerSecond));
    for (std::string_view extension : kSidecarExtensions) {
      const std::string sidecar = ChangeFileExt(path, std::string(extension));
      if (!FileExists(sidecar)) continue;
      video.Sidecars.push_back(sidecar);
      std::string text;
      if (extension == kWebVttExtension &&
          PathInfoOf(sidecar).Size <= static_cast<int64_t>(kMaxInlineTrackBytes) &&
          ReadFilePrefix(sidecar, kMaxInlineTrackBytes, text))
        video.WebVtt = std::move(text);
    }
    finding.Videos.push_back(std::move(video));
  }
  std::stable_sort(finding.Videos.begin(), finding.Videos.end(),
                   [](const ReportVideo& a, const ReportVideo& b) {
                     return a.StartMs != b.StartMs ? a.StartMs < b.StartMs : a.Camera < b.Camera;
                   });
  return finding;
}

std::vector<ReportVideo> VideosOnDaysOf(std::vector<ReportVideo> videos,
                                        const std::vector<int64_t>& timesMs) {
  if (timesMs.empty()) return videos;
  std::set<int64_t> days;
  for (int64_t ms : timesMs) days.insert(ms / kMsPerDay);
  std::erase_if(videos, [&](const ReportVideo& v) {
    const auto first = days.lower_bound(v.StartMs / kMsPerDay);
    return first == days.end() || *first > (v.StartMs + v.DurationMs.value_or(0)) / kMsPerDay;
  });
  return videos;
}

}  // namespace orvitel::tools
