#include "gps/GgaFix.h"

namespace orvitel {
namespace {

template <class T>
void Commit(const std::optional<T>& value, uint32_t tick, TimedValue<T>& kept) {
  kept.Value = value;
  kept.Tick = tick;
}

template <class T>
std::optional<T> TakeFresh(TimedValue<T>& kept, uint32_t now, uint32_t freshMs) {
  if (kept.Value && now - kept.Tick >= freshMs) kept.Value.reset();
  return kept.Value;
}

}  // namespace

void CommitGga(const GgaValues& values, bool withQuality, uint32_t tick, GgaFix& fix) {
  Commit(values.Satellites, tick, fix.Satellites);
  Commit(values.Hdop, tick, fix.Hdop);
  Commit(values.Altitude, tick, fix.Altitude);
  if (withQuality) Commit(values.FixQuality, tick, fix.FixQuality);
}

void TakeFreshGga(GgaFix& fix, uint32_t now, uint32_t freshMs, GpsSample& sample) {
  sample.Satellites = TakeFresh(fix.Satellites, now, freshMs);
  sample.Hdop = TakeFresh(fix.Hdop, now, freshMs);
  sample.Altitude = TakeFresh(fix.Altitude, now, freshMs);
  sample.FixQuality = TakeFresh(fix.FixQuality, now, freshMs);
}

}  // namespace orvitel
