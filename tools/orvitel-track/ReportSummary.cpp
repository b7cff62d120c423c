#include "ReportSummary.h"

#include <algorithm>

#include "ReportProjection.h"

namespace orvitel::tools {
namespace {

constexpr double kMsPerHour = 3600000.0;

}  // namespace

DaySummary SummariseDay(const std::vector<ReportSample>& samples) {
  DaySummary summary;
  for (const ReportSample& s : samples) {
    ++(s.Position ? summary.WithPosition : summary.WithoutPosition);
    if (!s.Fix) continue;
    if (!summary.FirstFixMs) summary.FirstFixMs = s.TimeMs;
    summary.LastFixMs = s.TimeMs;
    summary.MaxSpeed = std::max(summary.MaxSpeed, s.Speed);
  }
  // Speed times time: the distance the receiver's speeds tell, which needs
  // no positions.
  double speedKm = 0;
  for (const SampleRun& run : FixRuns(samples)) {
    for (size_t i = run.First; i < run.Last; ++i) {
      if (samples[i].Speed < kMovingKmPerHour) continue;
      const int64_t step = samples[i + 1].TimeMs - samples[i].TimeMs;
      summary.MovingMs += step;
      speedKm += samples[i].Speed * static_cast<double>(step) / kMsPerHour;
    }
  }
  if (summary.MovingMs > 0)
    summary.AverageMovingSpeed = speedKm / (static_cast<double>(summary.MovingMs) / kMsPerHour);
  for (const SampleRun& run : RouteRuns(samples))
    for (size_t i = run.First; i < run.Last; ++i)
      summary.DistanceMetres += DistanceMetres(*samples[i].Position, *samples[i + 1].Position);
  return summary;
}

}  // namespace orvitel::tools
