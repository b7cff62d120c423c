#pragma once
// A local equirectangular projection for drawing a day's route without map
// tiles: metres east and north of a reference point, the east-west distance
// scaled by the cosine of the mean latitude, so that a drive far from the
// equator is not stretched sideways. Good for the few hundred kilometres of
// a day; longitudes are taken relative to the reference, so a route across
// the 180th meridian stays in one piece.

#include <vector>

#include "track/RecordPosition.h"

namespace orvitel::tools {

struct PlanePoint {
  double East = 0;   // metres
  double North = 0;  // metres
};

class LocalProjection {
 public:
  // Centred on the mean latitude of the positions and the longitude of the
  // first; an empty list projects around 0, 0.
  explicit LocalProjection(const std::vector<GeoPosition>& positions);

  PlanePoint Project(const GeoPosition& position) const;

 private:
  double FLatitude = 0;
  double FLongitude = 0;
  double FEastScale = 1;  // cosine of the mean latitude
};

// The great-circle distance in metres on the mean earth sphere.
double DistanceMetres(const GeoPosition& a, const GeoPosition& b);

}  // namespace orvitel::tools
