#pragma once
// Speed over local time as inline SVG: a line per run of fixed samples, a
// band where the receiver had no fix, and a lane per camera with a span for
// each video.

#include <cstdint>
#include <string>
#include <vector>

#include "ReportSamples.h"
#include "ReportVideos.h"

namespace orvitel::tools {

// The plot's time axis: the day's records and videos, local time in ms.
struct TimeAxis {
  int64_t OriginMs = 0;
  int64_t EndMs = 0;
};

TimeAxis AxisOf(const std::vector<ReportSample>& samples, const std::vector<ReportVideo>& videos);

struct PlotVideo {
  const ReportVideo* Video = nullptr;
  std::string Href;      // the link to the file
  std::string TrackUrl;  // its WebVTT track for the page's player; empty without one
};

struct PlotDrawing {
  std::string Svg;
  std::vector<size_t> Drawn;  // the samples the lines pass through
  // Where the page's script places times: x = Left + (t - origin) * PixelsPerMs.
  double Left = 0;
  double PixelsPerMs = 0;
  double SpeedTop = 0;
  double SpeedBottom = 0;
  double MaxSpeed = 0;
};

PlotDrawing DrawPlot(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs,
                     const std::vector<TimeSpan>& noFix, const std::vector<PlotVideo>& videos,
                     const TimeAxis& axis);

}  // namespace orvitel::tools
