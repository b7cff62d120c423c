#pragma once
// Doubles from fuzz input: half of the time any bit pattern (NaN, infinities,
// subnormals), otherwise a value in the range where the behaviour lives.

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cstdint>

namespace orvitel::fuzz {

inline double AnyDoubleOr(FuzzedDataProvider& in, double lowest, double highest) {
  if (in.ConsumeBool()) return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
  return in.ConsumeFloatingPointInRange(lowest, highest);
}

}  // namespace orvitel::fuzz
