#include "gps/RmcFix.h"

namespace orvitel {

// Only a complete parse moves the position, with the speed and the course:
// the sample never pairs one sentence's values with another's.
bool CommitRmc(const RmcParse& parse, uint32_t tick, RmcFix& fix) {
  if (!parse.ReachedStatus) return false;
  fix.Valid = parse.Valid;
  if (!parse.HasDate) return false;
  GpsSample& sample = fix.Sample;
  sample.GpsTime = parse.Date;
  if (!parse.HasTime) return false;
  sample.GpsTime = sample.GpsTime + parse.TimeOfDay;
  sample.Speed = parse.Speed;
  sample.Course = parse.Course;
  sample.Position.reset();
  if (parse.HasPosition) sample.Position = GeoPosition{parse.Latitude, parse.Longitude};
  fix.LastFixTick = tick;
  fix.Stale = false;
  return true;
}

}  // namespace orvitel
