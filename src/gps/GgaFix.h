#pragma once

#include <cstdint>
#include <optional>

#include "core/GpsSample.h"
#include "gps/GgaParser.h"

namespace orvitel {

// One value of a GGA or GNS sentence and the tick of the parse that gave it.
template <class T>
struct TimedValue {
  std::optional<T> Value;
  uint32_t Tick = 0;

  bool operator==(const TimedValue&) const = default;
};

// What GGA and GNS sentences said beside the RMC fix, as the reader keeps it.
// Each value ages on its own: a GNS renews the satellites, HDOP and altitude
// but not the quality digit, which only a GGA gives.
struct GgaFix {
  TimedValue<int32_t> Satellites;
  TimedValue<double> Hdop;
  TimedValue<double> Altitude;
  TimedValue<int32_t> FixQuality;

  bool operator==(const GgaFix&) const = default;
};

// Stores a parse's values with its tick; an empty field clears its value.
// The quality is taken only from a GGA (withQuality).
void CommitGga(const GgaValues& values, bool withQuality, uint32_t tick, GgaFix& fix);

// Puts the values younger than freshMs into the sample and forgets the
// others, so that a value once seen stale cannot turn fresh again when the
// tick count wraps.
void TakeFreshGga(GgaFix& fix, uint32_t now, uint32_t freshMs, GpsSample& sample);

}  // namespace orvitel
