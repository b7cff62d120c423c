#include "ReportPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>

#include "ReportText.h"
#include "ReportThinning.h"
#include "track/ExportText.h"

namespace orvitel::tools {
namespace {

constexpr double kWidth = 1000;
constexpr double kLeft = 56;
constexpr double kRight = 16;
constexpr double kSpeedTop = 16;
constexpr double kSpeedBottom = 216;
constexpr double kTimeLabels = 232;
constexpr double kLanesTop = 244;
constexpr double kLaneHeight = 20;
constexpr double kBottom = 8;
// A span narrower than this could not be seen or clicked.
constexpr double kMinSpanPixels = 2;
// Below this the camera number does not fit in a span.
constexpr double kLabelledSpanPixels = 14;
constexpr int64_t kMinAxisMs = 60000;
constexpr int64_t kMsPerMinute = 60000;
constexpr std::array<int64_t, 13> kTimeSteps = {1,   2,   5,   10,  15,   30,  60,
                                                120, 180, 360, 720, 1440, 2880};  // minutes
constexpr int kMaxTimeTicks = 12;
constexpr std::array<double, 4> kSpeedSteps = {10, 20, 50, 100};  // km/h
constexpr int kMaxSpeedTicks = 8;

std::string Num(double value) { return FormatFixed(value, 1); }

double PlotWidth() { return kWidth - kLeft - kRight; }

struct Scales {
  TimeAxis Axis;
  double PixelsPerMs = 0;
  double MaxSpeed = 0;
  double X(int64_t ms) const {
    return kLeft + static_cast<double>(ms - Axis.OriginMs) * PixelsPerMs;
  }
  double Y(double speed) const {
    return kSpeedBottom - std::min(speed, MaxSpeed) / MaxSpeed * (kSpeedBottom - kSpeedTop);
  }
};

double SpeedStep(double fastest) {
  for (double step : kSpeedSteps)
    if (fastest <= step * kMaxSpeedTicks) return step;
  return std::ceil(fastest / kMaxSpeedTicks / kSpeedSteps.back()) * kSpeedSteps.back();
}

void DrawAxes(std::ostringstream& svg, const Scales& s) {
  const double step = SpeedStep(s.MaxSpeed);
  svg << "<g class=\"axis\">\n";
  for (double v = 0; v <= s.MaxSpeed + step / 2; v += step)
    svg << "<path d=\"M" << Num(kLeft) << ' ' << Num(s.Y(v)) << "H" << Num(kWidth - kRight)
        << "\"/><text class=\"speed-label\" x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(s.Y(v) + 4)
        << "\" text-anchor=\"end\">" << FormatTrimmed(v, 0) << "</text>\n";
  svg << "<text class=\"unit\" x=\"" << Num(kLeft - 6) << "\" y=\"" << Num(kSpeedTop - 6)
      << "\" text-anchor=\"end\">km/h</text>\n";
  const int64_t span = s.Axis.EndMs - s.Axis.OriginMs;
  int64_t stepMs = kTimeSteps.back() * kMsPerMinute;
  for (int64_t minutes : kTimeSteps) {
    if (span / (minutes * kMsPerMinute) <= kMaxTimeTicks) {
      stepMs = minutes * kMsPerMinute;
      break;
    }
  }
  // Ticks at whole steps of the local clock.
  for (int64_t t = (s.Axis.OriginMs + stepMs - 1) / stepMs * stepMs; t <= s.Axis.EndMs; t += stepMs)
    svg << "<path d=\"M" << Num(s.X(t)) << ' ' << Num(kSpeedTop) << "V" << Num(kSpeedBottom)
        << "\"/><text class=\"time-label\" x=\"" << Num(s.X(t)) << "\" y=\"" << Num(kTimeLabels)
        << "\" text-anchor=\"middle\">" << ClockText(t).substr(0, 5) << "</text>\n";
  svg << "</g>\n";
}

void DrawNoFix(std::ostringstream& svg, const Scales& s, const std::vector<TimeSpan>& noFix) {
  for (const TimeSpan& span : noFix) {
    const double x = s.X(span.Begin);
    svg << "<rect class=\"nofix\" x=\"" << Num(x) << "\" y=\"" << Num(kSpeedTop) << "\" width=\""
        << Num(std::max(s.X(span.End) - x, 1.0)) << "\" height=\"" << Num(kSpeedBottom - kSpeedTop)
        << "\"><title>No fix " << ClockText(span.Begin) << "&#8211;" << ClockText(span.End)
        << "</title></rect>\n";
  }
}

std::vector<int> CamerasOf(const std::vector<PlotVideo>& videos) {
  std::set<int> cameras;
  for (const PlotVideo& v : videos) cameras.insert(v.Video->Camera);
  return {cameras.begin(), cameras.end()};
}

void DrawVideos(std::ostringstream& svg, const Scales& s, const std::vector<PlotVideo>& videos,
                const std::vector<int>& cameras) {
  for (size_t lane = 0; lane < cameras.size(); ++lane)
    svg << "<text class=\"lane-label\" x=\"" << Num(kLeft - 6) << "\" y=\""
        << Num(kLanesTop + static_cast<double>(lane) * kLaneHeight + 14)
        << "\" text-anchor=\"end\">CAM" << cameras[lane] << "</text>\n";
  for (const PlotVideo& pv : videos) {
    const ReportVideo& v = *pv.Video;
    const size_t lane =
        static_cast<size_t>(std::find(cameras.begin(), cameras.end(), v.Camera) - cameras.begin());
    const double x = s.X(v.StartMs);
    const double width =
        std::max(v.DurationMs ? *v.DurationMs * s.PixelsPerMs : 0.0, kMinSpanPixels);
    const double y = kLanesTop + static_cast<double>(lane) * kLaneHeight + 2;
    const std::string length =
        v.DurationMs ? DurationText(*v.DurationMs) : std::string("length unknown");
    svg << "<g class=\"video\" tabindex=\"0\" data-camera=\"" << v.Camera << "\" data-start=\""
        << v.StartMs << "\" data-length=\"" << (v.DurationMs ? *v.DurationMs : 0)
        << "\" data-href=\"" << EscapeHtml(pv.Href) << "\"";
    if (!pv.TrackUrl.empty()) svg << " data-track=\"" << pv.TrackUrl << "\"";
    svg << "><rect x=\"" << Num(x) << "\" y=\"" << Num(y) << "\" width=\"" << Num(width)
        << "\" height=\"" << Num(kLaneHeight - 4) << "\"/>";
    if (width >= kLabelledSpanPixels)
      svg << "<text x=\"" << Num(x + 3) << "\" y=\"" << Num(y + 12) << "\">" << v.Camera
          << "</text>";
    svg << "<title>Camera " << v.Camera << ": " << ClockText(v.StartMs) << ", " << length
        << "</title></g>\n";
  }
}

}  // namespace

TimeAxis AxisOf(const std::vector<ReportSample>& samples, const std::vector<ReportVideo>& videos) {
  std::vector<int64_t> times;
  if (!samples.empty()) {
    times.push_back(samples.front().TimeMs);
    times.push_back(samples.back().TimeMs);
  }
  for (const ReportVideo& v : videos) {
    times.push_back(v.StartMs);
    times.push_back(v.StartMs + v.DurationMs.value_or(0));
  }
  if (times.empty()) return {0, kMinAxisMs};
  const auto [first, last] = std::minmax_element(times.begin(), times.end());
  return {*first, std::max(*last, *first + kMinAxisMs)};
}

PlotDrawing DrawPlot(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs,
                     const std::vector<TimeSpan>& noFix, const std::vector<PlotVideo>& videos,
                     const TimeAxis& axis) {
  Scales s;
  s.Axis = axis;
  s.PixelsPerMs = PlotWidth() / static_cast<double>(axis.EndMs - axis.OriginMs);
  double fastest = 0;
  for (const SampleRun& run : runs)
    for (size_t i = run.First; i <= run.Last; ++i) fastest = std::max(fastest, samples[i].Speed);
  const double step = SpeedStep(std::max(fastest, kSpeedSteps.front()));
  s.MaxSpeed = std::max(std::ceil(fastest / step), 1.0) * step;

  const std::vector<int> cameras = CamerasOf(videos);
  const double height = kLanesTop + static_cast<double>(cameras.size()) * kLaneHeight + kBottom;
  std::ostringstream svg;
  svg << "<svg id=\"plot\" viewBox=\"0 0 " << Num(kWidth) << ' ' << Num(height)
      << "\" role=\"img\" aria-label=\"Speed over local time\">\n";
  DrawNoFix(svg, s, noFix);
  DrawAxes(svg, s);
  PlotDrawing drawing;
  svg << "<g id=\"speed-lines\">\n";
  for (size_t r = 0; r < runs.size(); ++r) {
    const std::vector<size_t> kept =
        ThinPlotRun(samples, runs[r], axis.OriginMs, 1.0 / s.PixelsPerMs);
    svg << "<polyline class=\"speed\" data-run=\"" << r << "\" points=\"";
    for (size_t i : kept)
      svg << Num(s.X(samples[i].TimeMs)) << ',' << Num(s.Y(samples[i].Speed)) << ' ';
    if (kept.size() == 1)  // a lone sample: a dot
      svg << Num(s.X(samples[kept[0]].TimeMs)) << ',' << Num(s.Y(samples[kept[0]].Speed));
    svg << "\"/>\n";
    drawing.Drawn.insert(drawing.Drawn.end(), kept.begin(), kept.end());
  }
  svg << "</g>\n";
  DrawVideos(svg, s, videos, cameras);
  svg << "<path id=\"plot-cursor\" d=\"M0 " << Num(kSpeedTop) << "V" << Num(kSpeedBottom)
      << "\" visibility=\"hidden\"/><circle id=\"plot-mark\" r=\"4\" visibility=\"hidden\"/>\n";
  svg << "</svg>\n";
  drawing.Svg = svg.str();
  drawing.Left = kLeft;
  drawing.PixelsPerMs = s.PixelsPerMs;
  drawing.SpeedTop = kSpeedTop;
  drawing.SpeedBottom = kSpeedBottom;
  drawing.MaxSpeed = s.MaxSpeed;
  return drawing;
}

}  // namespace orvitel::tools
