#pragma once
// Fewer points for drawing, with nothing a reader would miss: a day at one
// record a second has far more points than the page has pixels. Runs are
// thinned one by one, so the gaps between them stay.

#include <cstdint>
#include <vector>

#include "ReportSamples.h"

namespace orvitel::tools {

// The samples of the run to draw when a column of the plot is msPerColumn
// wide (columns counted from originMs): in each column the first, the
// slowest, the fastest and the last, in time order. The extremes survive.
std::vector<size_t> ThinPlotRun(const std::vector<ReportSample>& samples, const SampleRun& run,
                                int64_t originMs, double msPerColumn);

struct DrawPoint {
  double X = 0;
  double Y = 0;
  int Band = 0;  // the colour its segment to the next point is drawn in
};

// The points of one line to keep: the first and the last, every point whose
// band differs from the last kept one (so each colour starts where it
// should), and any other once it lies more than tolerance from the last kept.
std::vector<size_t> ThinPolyline(const std::vector<DrawPoint>& points, double tolerance);

}  // namespace orvitel::tools
