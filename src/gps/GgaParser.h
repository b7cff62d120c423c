#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"

namespace orvitel {

// What a GGA or GNS sentence says of the fix beside the RMC: each value
// only when its field is there and well formed.
struct GgaValues {
  std::optional<TDateTime> TimeOfDay;  // UTC, whole seconds
  std::optional<int32_t> FixQuality;   // GGA's quality digit; GNS has none
  std::optional<int32_t> Satellites;   // in use
  std::optional<double> Hdop;
  std::optional<double> Altitude;  // metres above mean sea level

  bool operator==(const GgaValues&) const = default;
};

// Parse one framed sentence; nullopt unless its checksum is right. Pure.
std::optional<GgaValues> ParseGga(const std::string& sentence);
std::optional<GgaValues> ParseGns(const std::string& sentence);

}  // namespace orvitel
