#pragma once
// The figures of a day at a glance, from every sample (not the thinned ones).

#include <cstdint>
#include <optional>
#include <vector>

#include "ReportSamples.h"

namespace orvitel::tools {

// Below this the car is taken to stand: the program's own default MinSpeed,
// under which a subtitle shows 0.
inline constexpr double kMovingKmPerHour = 2.0;

struct DaySummary {
  double DistanceMetres = 0;      // along the route's lines only: a gap adds nothing
  int64_t MovingMs = 0;           // steps of a fix run that start at a moving speed
  double MaxSpeed = 0;            // km/h, of the fixed samples
  double AverageMovingSpeed = 0;  // km/h over the moving time; 0 without one
  std::optional<int64_t> FirstFixMs;
  std::optional<int64_t> LastFixMs;
  int64_t WithPosition = 0;
  int64_t WithoutPosition = 0;
};

DaySummary SummariseDay(const std::vector<ReportSample>& samples);

}  // namespace orvitel::tools
