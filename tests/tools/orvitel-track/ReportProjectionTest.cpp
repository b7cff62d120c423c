#include <gtest/gtest.h>

#include <cmath>

#include "ReportProjection.h"
#include "ReportRoute.h"

using namespace orvitel;
using namespace orvitel::tools;

namespace {

// 1 km along the meridian and 1 km along the parallel, measured on the
// sphere the tool measures distances on, from the corner at lat, lon.
std::vector<GeoPosition> KilometreSquare(double lat, double lon) {
  const double north = 1000.0 / DistanceMetres({0, 0}, {1, 0});
  // Find the longitude step of 1 km at the middle latitude by bisection on
  // the distance itself, so the test does not restate the projection.
  const double mid = lat + north / 2;
  double lo = 0, hi = 1;
  for (int i = 0; i < 100; ++i) {
    const double step = (lo + hi) / 2;
    (DistanceMetres({mid, lon}, {mid, lon + step}) < 1000.0 ? lo : hi) = step;
  }
  const double east = (lo + hi) / 2;
  return {{lat, lon}, {lat, lon + east}, {lat + north, lon + east}, {lat + north, lon}};
}

}  // namespace

TEST(ReportProjection, AKilometreSquareAtSixtyNorthDrawsAsASquare) {
  const std::vector<GeoPosition> square = KilometreSquare(59.9955, 30.0);
  const LocalProjection projection(square);
  std::vector<PlanePoint> p;
  for (const GeoPosition& corner : square) p.push_back(projection.Project(corner));
  const double width = p[1].East - p[0].East;
  const double height = p[3].North - p[0].North;
  EXPECT_NEAR(width, 1000.0, 1.0);
  EXPECT_NEAR(height, 1000.0, 1.0);
  // North up: the same latitude is the same height, the same longitude the
  // same column (within the cosine's change over 1 km).
  EXPECT_NEAR(p[0].North, p[1].North, 1e-9);
  EXPECT_NEAR(p[0].East, p[3].East, 1e-9);
  EXPECT_GT(p[3].North, p[0].North);
  EXPECT_GT(p[1].East, p[0].East);

  // And the drawing keeps the shape: equal sides in the SVG, y growing south.
  std::vector<ReportSample> samples;
  for (const GeoPosition& corner : square) samples.push_back({0, 50, true, corner});
  const std::vector<SampleRun> runs{{0, samples.size() - 1}};
  const RouteFrame frame(samples, runs);
  const SvgPoint a = frame.ToSvg(square[0]), b = frame.ToSvg(square[1]), d = frame.ToSvg(square[3]);
  EXPECT_NEAR(b.X - a.X, a.Y - d.Y, 0.01 * (b.X - a.X));
  EXPECT_GT(a.Y, d.Y);
}

TEST(ReportProjection, ARouteAcrossTheAntimeridianStaysInOnePiece) {
  const LocalProjection projection({{-16.5, 179.999}, {-16.5, -179.999}});
  const PlanePoint west = projection.Project({-16.5, 179.999});
  const PlanePoint east = projection.Project({-16.5, -179.999});
  EXPECT_GT(east.East, west.East);
  EXPECT_LT(east.East - west.East, 250.0);
  EXPECT_NEAR(DistanceMetres({-16.5, 179.999}, {-16.5, -179.999}), east.East - west.East, 1.0);
}
