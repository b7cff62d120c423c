#include "ReportProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvitel::tools {
namespace {

constexpr double kEarthRadiusMetres = 6371008.8;  // the mean radius
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Degrees east of the reference, within -180..180.
double EastOf(double longitude, double reference) {
  return std::remainder(longitude - reference, 360.0);
}

}  // namespace

LocalProjection::LocalProjection(const std::vector<GeoPosition>& positions) {
  if (positions.empty()) return;
  double sum = 0;
  for (const GeoPosition& p : positions) sum += p.Latitude;
  FLatitude = sum / static_cast<double>(positions.size());
  FLongitude = positions.front().Longitude;
  FEastScale = std::cos(FLatitude * kRadiansPerDegree);
}

PlanePoint LocalProjection::Project(const GeoPosition& position) const {
  const double metresPerDegree = kEarthRadiusMetres * kRadiansPerDegree;
  return {EastOf(position.Longitude, FLongitude) * FEastScale * metresPerDegree,
          (position.Latitude - FLatitude) * metresPerDegree};
}

double DistanceMetres(const GeoPosition& a, const GeoPosition& b) {
  const double lat1 = a.Latitude * kRadiansPerDegree;
  const double lat2 = b.Latitude * kRadiansPerDegree;
  const double dLat = lat2 - lat1;
  const double dLon = EastOf(b.Longitude, a.Longitude) * kRadiansPerDegree;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kEarthRadiusMetres * std::asin(std::sqrt(std::min(1.0, h)));
}

}  // namespace orvitel::tools
