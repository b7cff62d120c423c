#include "ReportThinning.h"

#include <algorithm>
#include <cmath>

namespace orvitel::tools {

std::vector<size_t> ThinPlotRun(const std::vector<ReportSample>& samples, const SampleRun& run,
                                int64_t originMs, double msPerColumn) {
  std::vector<size_t> kept;
  const auto columnOf = [&](size_t i) {
    return static_cast<int64_t>(
        std::floor(static_cast<double>(samples[i].TimeMs - originMs) / msPerColumn));
  };
  size_t first = run.First;
  while (first <= run.Last) {
    const int64_t column = columnOf(first);
    size_t last = first, slowest = first, fastest = first;
    while (last < run.Last && columnOf(last + 1) == column) {
      ++last;
      if (samples[last].Speed < samples[slowest].Speed) slowest = last;
      if (samples[last].Speed > samples[fastest].Speed) fastest = last;
    }
    std::vector<size_t> column4{first, slowest, fastest, last};
    std::sort(column4.begin(), column4.end());
    column4.erase(std::unique(column4.begin(), column4.end()), column4.end());
    kept.insert(kept.end(), column4.begin(), column4.end());
    first = last + 1;
  }
  return kept;
}

std::vector<size_t> ThinPolyline(const std::vector<DrawPoint>& points, double tolerance) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < points.size(); ++i) {
    if (kept.empty() || i + 1 == points.size()) {
      kept.push_back(i);
      continue;
    }
    const DrawPoint& from = points[kept.back()];
    if (points[i].Band != from.Band ||
        std::hypot(points[i].X - from.X, points[i].Y - from.Y) > tolerance)
      kept.push_back(i);
  }
  return kept;
}

}  // namespace orvitel::tools
