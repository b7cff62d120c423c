#pragma once
// The day report: one HTML file with everything inline (style, SVG, script,
// the data the script needs), so that it opens from a disk with no network.

#include <string>
#include <vector>

#include "ReportSamples.h"
#include "ReportVideos.h"

namespace orvitel::tools {

struct ReportContent {
  std::vector<ReportSample> Samples;  // in time order
  std::vector<ReportVideo> Videos;
  std::vector<std::string> Sources;  // the day files read, for the heading
  std::string PagePath;              // where the page goes, for its links; empty: stdout
};

std::string BuildReportPage(const ReportContent& content);

}  // namespace orvitel::tools
