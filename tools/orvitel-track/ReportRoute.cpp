#include "ReportRoute.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <sstream>
#include <utility>

#include "ReportText.h"
#include "ReportThinning.h"
#include "track/ExportText.h"

namespace orvitel::tools {
namespace {

constexpr double kWidth = 800;
constexpr double kMaxMapHeight = 520;
constexpr double kMargin = 24;
constexpr double kFooterHeight = 40;
constexpr double kLegendStep = 66;
// A route shorter than this, a car park, is drawn at this size.
constexpr double kMinExtentMetres = 200;
// Points closer than this to the last one drawn add nothing visible.
constexpr double kThinningPixels = 0.5;
// The pointer finds a sample on the route in each square of this size that
// the route crosses: one is enough, however often the route passes there.
constexpr double kHoverPixels = 4;

// Band i holds the speeds from kBandFloors[i - 1] to below kBandFloors[i].
constexpr std::array<double, 6> kBandFloors = {10, 30, 50, 70, 90, 110};
constexpr std::array<const char*, 7> kBandColours = {"#2c7bb6", "#00a6ca", "#00ccbc", "#90eb9d",
                                                     "#f9d057", "#f29e2e", "#d7191c"};

std::string Num(double value) { return FormatFixed(value, 1); }

std::vector<GeoPosition> RunPositions(const std::vector<ReportSample>& samples,
                                      const std::vector<SampleRun>& runs) {
  std::vector<GeoPosition> positions;
  for (const SampleRun& run : runs)
    for (size_t i = run.First; i <= run.Last; ++i) positions.push_back(*samples[i].Position);
  return positions;
}

// 1, 2 or 5 times a power of ten, in metres, at most a quarter of the width.
double ScaleBarMetres(double pixelsPerMetre) {
  const double most = kWidth / 4 / pixelsPerMetre;
  double length = 1;
  for (double decade = 1; decade <= most; decade *= 10)
    for (double step : {1.0, 2.0, 5.0})
      if (step * decade <= most) length = step * decade;
  return length;
}

std::string BandLabel(size_t band) {
  if (band == 0) return "&lt;" + FormatTrimmed(kBandFloors[0], 0);
  if (band == kBandFloors.size()) return "&#8805;" + FormatTrimmed(kBandFloors.back(), 0);
  return FormatTrimmed(kBandFloors[band - 1], 0) + "&#8211;" + FormatTrimmed(kBandFloors[band], 0);
}

void DrawFooter(std::ostringstream& svg, const RouteFrame& frame) {
  const double y = frame.MapHeight() + 2 * kMargin + 8;
  const double metres = ScaleBarMetres(frame.PixelsPerMetre());
  const double length = metres * frame.PixelsPerMetre();
  svg << "<g id=\"scale\"><path d=\"M" << Num(kMargin) << ' ' << Num(y) << "v6h" << Num(length)
      << "v-6\"/><text x=\"" << Num(kMargin + length + 6) << "\" y=\"" << Num(y + 6) << "\">"
      << DistanceText(metres) << "</text></g>\n";
  svg << "<g id=\"legend\"><text x=\""
      << Num(kWidth - kMargin - static_cast<double>(kBandColours.size()) * kLegendStep - 36)
      << "\" y=\"" << Num(y + 6) << "\">km/h</text>";
  for (size_t band = 0; band < kBandColours.size(); ++band) {
    const double x =
        kWidth - kMargin - static_cast<double>(kBandColours.size() - band) * kLegendStep;
    svg << "<rect x=\"" << Num(x) << "\" y=\"" << Num(y - 4) << "\" width=\"14\" height=\"10\" "
        << "fill=\"" << kBandColours[band] << "\"/><text x=\"" << Num(x + 17) << "\" y=\""
        << Num(y + 6) << "\">" << BandLabel(band) << "</text>";
  }
  svg << "</g>\n";
}

void DrawMarker(std::ostringstream& svg, const char* id, const char* title, SvgPoint at) {
  svg << "<circle id=\"" << id << "\" cx=\"" << Num(at.X) << "\" cy=\"" << Num(at.Y)
      << "\" r=\"6\"><title>" << title << "</title></circle>\n";
}

}  // namespace

RouteFrame::RouteFrame(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs)
    : FProjection(RunPositions(samples, runs)) {
  double minEast = 0, maxEast = 0, minNorth = 0, maxNorth = 0;
  bool first = true;
  for (const GeoPosition& position : RunPositions(samples, runs)) {
    const PlanePoint p = FProjection.Project(position);
    minEast = first ? p.East : std::min(minEast, p.East);
    maxEast = first ? p.East : std::max(maxEast, p.East);
    minNorth = first ? p.North : std::min(minNorth, p.North);
    maxNorth = first ? p.North : std::max(maxNorth, p.North);
    first = false;
  }
  FCentre = {(minEast + maxEast) / 2, (minNorth + maxNorth) / 2};
  const double east = std::max(maxEast - minEast, kMinExtentMetres);
  const double north = std::max(maxNorth - minNorth, kMinExtentMetres);
  FScale = std::min((kWidth - 2 * kMargin) / east, kMaxMapHeight / north);
  FMapHeight = north * FScale;
}

SvgPoint RouteFrame::ToSvg(const GeoPosition& position) const {
  const PlanePoint p = FProjection.Project(position);
  return {kWidth / 2 + (p.East - FCentre.East) * FScale,
          kMargin + FMapHeight / 2 - (p.North - FCentre.North) * FScale};
}

double RouteFrame::Width() const { return kWidth; }
double RouteFrame::Height() const { return FMapHeight + 2 * kMargin + kFooterHeight; }
double RouteFrame::MapHeight() const { return FMapHeight; }

int SpeedBand(double kmPerHour) {
  return static_cast<int>(std::upper_bound(kBandFloors.begin(), kBandFloors.end(), kmPerHour) -
                          kBandFloors.begin());
}

RouteDrawing DrawRoute(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs,
                       const RouteFrame& frame) {
  RouteDrawing drawing;
  std::ostringstream svg;
  svg << "<svg id=\"route\" viewBox=\"0 0 " << Num(frame.Width()) << ' ' << Num(frame.Height())
      << "\" role=\"img\" aria-label=\"The route\">\n<g id=\"route-lines\">\n";
  std::set<std::pair<long, long>> hoverCells;
  for (size_t r = 0; r < runs.size(); ++r) {
    std::vector<DrawPoint> points;
    for (size_t i = runs[r].First; i <= runs[r].Last; ++i) {
      const SvgPoint p = frame.ToSvg(*samples[i].Position);
      points.push_back({p.X, p.Y, SpeedBand(samples[i].Speed)});
    }
    const std::vector<size_t> kept = ThinPolyline(points, kThinningPixels);
    // One path per colour; each ends where the next colour begins.
    const auto emit = [&](size_t k) {
      svg << Num(points[kept[k]].X) << ' ' << Num(points[kept[k]].Y) << ' ';
    };
    for (size_t k = 0;;) {
      const int band = points[kept[k]].Band;
      svg << "<path class=\"seg\" data-run=\"" << r << "\" stroke=\"" << kBandColours[band]
          << "\" d=\"M";
      emit(k);
      svg << 'L';
      size_t next = k + 1;
      for (; next < kept.size() && points[kept[next]].Band == band; ++next) emit(next);
      if (next < kept.size()) emit(next);
      if (kept.size() == 1) emit(k);  // a run of one point: a dot
      svg << "\"/>\n";
      if (next + 1 >= kept.size()) break;
      k = next;
    }
    for (size_t k = 0; k < points.size(); ++k) {
      const std::pair<long, long> cell{std::lround(points[k].X / kHoverPixels),
                                       std::lround(points[k].Y / kHoverPixels)};
      if (hoverCells.insert(cell).second) drawing.Hover.push_back(runs[r].First + k);
    }
  }
  svg << "</g>\n";
  if (!runs.empty()) {
    DrawMarker(svg, "start", "Start", frame.ToSvg(*samples[runs.front().First].Position));
    DrawMarker(svg, "end", "End", frame.ToSvg(*samples[runs.back().Last].Position));
  }
  svg << "<circle id=\"route-mark\" r=\"7\" visibility=\"hidden\"/>\n";
  DrawFooter(svg, frame);
  svg << "</svg>\n";
  drawing.Svg = svg.str();
  return drawing;
}

}  // namespace orvitel::tools
