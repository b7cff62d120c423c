#pragma once
// The route of a day as inline SVG: north up, the local projection's metres
// scaled to fit, a line per run coloured by speed, start and end marked, a
// scale bar and the colour legend.

#include <string>
#include <vector>

#include "ReportProjection.h"
#include "ReportSamples.h"

namespace orvitel::tools {

struct SvgPoint {
  double X = 0;
  double Y = 0;
};

// Where the positions of the route's runs land in the drawing.
class RouteFrame {
 public:
  RouteFrame(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs);

  SvgPoint ToSvg(const GeoPosition& position) const;
  double Width() const;
  double Height() const;  // the drawing, with the row of the scale and legend
  double MapHeight() const;
  double PixelsPerMetre() const { return FScale; }

 private:
  LocalProjection FProjection;
  PlanePoint FCentre;
  double FScale = 1;
  double FMapHeight = 0;
};

// The colour band of a speed: 0 for the slowest.
int SpeedBand(double kmPerHour);

struct RouteDrawing {
  std::string Svg;
  std::vector<size_t> Hover;  // the samples the pointer can find on the route
};

RouteDrawing DrawRoute(const std::vector<ReportSample>& samples, const std::vector<SampleRun>& runs,
                       const RouteFrame& frame);

}  // namespace orvitel::tools
