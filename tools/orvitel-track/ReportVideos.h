#pragma once
// The recorded videos a day report shows: found in folders as orvitel-srt
// finds them, placed on the time axis by their names, as long as their
// containers say, with the sidecar files beside them.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvitel::tools {

struct ReportVideo {
  std::string Path;
  int Camera = 0;
  int64_t StartMs = 0;                // local time from the name
  std::optional<int64_t> DurationMs;  // nullopt: the container does not tell
  std::vector<std::string> Sidecars;  // paths of the files beside it that exist
  std::optional<std::string> WebVtt;  // the text of its .vtt sidecar, when small enough
};

struct VideoFinding {
  std::vector<ReportVideo> Videos;    // by start time, then camera
  std::vector<std::string> Problems;  // folders that could not be read
};

// Files whose names do not decode are left out, as orvitel-srt skips them.
VideoFinding FindReportVideos(const std::vector<std::string>& folders);

// The videos that run on a local calendar day of one of the times (all of
// them when there are no times): a folder of a month's videos shows the
// day's, not a month-long axis.
std::vector<ReportVideo> VideosOnDaysOf(std::vector<ReportVideo> videos,
                                        const std::vector<int64_t>& timesMs);

}  // namespace orvitel::tools
