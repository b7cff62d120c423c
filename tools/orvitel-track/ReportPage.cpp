#include "ReportPage.h"

#include <algorithm>
#include <sstream>

#include "ReportAssets.h"
#include "ReportPlot.h"
#include "ReportRoute.h"
#include "ReportSummary.h"
#include "ReportText.h"
#include "track/ExportText.h"

namespace orvitel::tools {
namespace {

constexpr char kNoPositions[] =
    "The records hold no positions, so no route can be drawn. To record them, set "
    "<code>RecordPosition=1</code> in the <code>[GPS]</code> section of "
    "<code>GpsSettings.ini</code>: the records written after that carry the position.";
constexpr char kNoRoute[] = "No record with a position has a fix, so no route can be drawn.";

std::string Num(double value) { return FormatFixed(value, 1); }

std::string TimeText(int64_t ms) { return DateText(ms) + " " + ClockText(ms); }

std::string Title(const std::vector<ReportSample>& samples) {
  if (samples.empty()) return "Day report";
  const std::string first = DateText(samples.front().TimeMs);
  const std::string last = DateText(samples.back().TimeMs);
  return "Drive of " + first + (first == last ? "" : " to " + last);
}

void Figure(std::ostringstream& html, const char* id, const char* label, const std::string& value) {
  html << "<dt>" << label << "</dt><dd id=\"" << id << "\">" << value << "</dd>\n";
}

void WriteSummary(std::ostringstream& html, const DaySummary& s) {
  const auto speed = [](double v) { return FormatFixed(v, 1) + " km/h"; };
  const auto when = [](const std::optional<int64_t>& ms) {
    return ms ? TimeText(*ms) : std::string("none");
  };
  html << "<section id=\"summary\"><h2>Summary</h2><dl>\n";
  if (s.WithPosition > 0) Figure(html, "sum-distance", "Distance", DistanceText(s.DistanceMetres));
  Figure(html, "sum-moving", "Moving time", DurationText(s.MovingMs));
  Figure(html, "sum-max", "Maximum speed", speed(s.MaxSpeed));
  Figure(html, "sum-average", "Average moving speed", speed(s.AverageMovingSpeed));
  Figure(html, "sum-first", "First fix", when(s.FirstFixMs));
  Figure(html, "sum-last", "Last fix", when(s.LastFixMs));
  Figure(html, "sum-with", "Records with position", std::to_string(s.WithPosition));
  Figure(html, "sum-without", "Records without position", std::to_string(s.WithoutPosition));
  html << "</dl></section>\n";
}

void WriteVideoList(std::ostringstream& html, const std::vector<PlotVideo>& videos,
                    const std::string& pagePath) {
  html << "<section id=\"videos\"><h2>Videos</h2>\n";
  if (videos.empty()) {
    html << "<p>No videos: name their folders with <code>--videos</code>.</p></section>\n";
    return;
  }
  html << "<table><tr><th>Camera</th><th>Start</th><th>Length</th><th>File</th>"
          "<th>Sidecars</th></tr>\n";
  for (const PlotVideo& pv : videos) {
    const ReportVideo& v = *pv.Video;
    html << "<tr><td>" << v.Camera << "</td><td>" << TimeText(v.StartMs) << "</td><td>"
         << (v.DurationMs ? DurationText(*v.DurationMs) : std::string("unknown"))
         << "</td><td><a href=\"" << EscapeHtml(pv.Href) << "\">" << EscapeHtml(FileNameOf(v.Path))
         << "</a></td><td>";
    for (const std::string& sidecar : v.Sidecars)
      html << "<a class=\"sidecar\" href=\"" << EscapeHtml(LinkFromPage(sidecar, pagePath)) << "\">"
           << EscapeHtml(FileNameOf(sidecar)) << "</a> ";
    html << "</td></tr>\n";
  }
  html << "</table></section>\n";
}

// What the script needs to follow the pointer: the drawn samples' times
// (from the axis origin), speeds and places on the route (null off it).
void WriteData(std::ostringstream& html, const std::vector<ReportSample>& samples,
               const std::vector<size_t>& drawn, const RouteFrame* frame, const PlotDrawing& plot,
               const TimeAxis& axis) {
  std::ostringstream t, v, x, y;
  for (size_t k = 0; k < drawn.size(); ++k) {
    const ReportSample& s = samples[drawn[k]];
    const char* comma = k ? "," : "";
    t << comma << (s.TimeMs - axis.OriginMs);
    v << comma << Num(s.Speed);
    if (frame && s.Fix && s.Position) {
      const SvgPoint p = frame->ToSvg(*s.Position);
      x << comma << Num(p.X);
      y << comma << Num(p.Y);
    } else {
      x << comma << "null";
      y << comma << "null";
    }
  }
  html << "<script type=\"application/json\" id=\"report-data\">{\"origin\":" << axis.OriginMs
       << ",\"left\":" << Num(plot.Left) << ",\"pxPerMs\":" << FormatTrimmed(plot.PixelsPerMs, 12)
       << ",\"top\":" << Num(plot.SpeedTop) << ",\"bottom\":" << Num(plot.SpeedBottom)
       << ",\"maxSpeed\":" << Num(plot.MaxSpeed) << ",\n\"t\":[" << t.str() << "],\n\"v\":["
       << v.str() << "],\n\"x\":[" << x.str() << "],\n\"y\":[" << y.str() << "]}</script>\n";
}

}  // namespace

std::string BuildReportPage(const ReportContent& content) {
  const std::vector<ReportSample>& samples = content.Samples;
  const std::vector<SampleRun> fixRuns = FixRuns(samples);
  const std::vector<SampleRun> routeRuns = RouteRuns(samples);
  const DaySummary summary = SummariseDay(samples);

  std::vector<PlotVideo> videos;
  for (const ReportVideo& video : content.Videos) {
    PlotVideo pv{&video, LinkFromPage(video.Path, content.PagePath), ""};
    if (video.WebVtt) pv.TrackUrl = "data:text/vtt;base64," + Base64(*video.WebVtt);
    videos.push_back(pv);
  }
  const TimeAxis axis = AxisOf(samples, content.Videos);
  const PlotDrawing plot = DrawPlot(samples, fixRuns, NoFixSpans(samples), videos, axis);

  const std::string title = Title(samples);
  std::ostringstream html;
  html << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>"
       << title << "</title>\n<style>\n"
       << kReportStyle << "</style>\n</head>\n<body>\n<h1>" << title << "</h1>\n";
  if (!content.Sources.empty()) {
    html << "<p class=\"sources\">From";
    for (const std::string& source : content.Sources) html << ' ' << EscapeHtml(FileNameOf(source));
    html << "</p>\n";
  }
  WriteSummary(html, summary);

  std::vector<size_t> drawn = plot.Drawn;
  std::optional<RouteFrame> frame;
  html << "<section id=\"route-section\"><h2>Route</h2>\n";
  if (!routeRuns.empty()) {
    frame.emplace(samples, routeRuns);
    const RouteDrawing route = DrawRoute(samples, routeRuns, *frame);
    html << route.Svg;
    drawn.insert(drawn.end(), route.Hover.begin(), route.Hover.end());
  } else {
    html << "<p id=\"no-positions\">" << (summary.WithPosition > 0 ? kNoRoute : kNoPositions)
         << "</p>\n";
  }
  html << "</section>\n<section id=\"plot-section\"><h2>Speed over local time</h2>\n"
       << "<div id=\"readout\">&#160;</div>\n"
       << plot.Svg << "</section>\n"
       << "<section id=\"player\" hidden><h2 id=\"player-title\">Video</h2>"
       << "<video id=\"player-video\" controls preload=\"metadata\"></video></section>\n";
  WriteVideoList(html, videos, content.PagePath);
  std::sort(drawn.begin(), drawn.end());
  drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
  WriteData(html, samples, drawn, frame ? &*frame : nullptr, plot, axis);
  html << "<script>\n" << kReportScript << "</script>\n</body>\n</html>\n";
  return html.str();
}

}  // namespace orvitel::tools
