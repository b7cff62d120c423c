#pragma once
// A property that fails stops the run with a line saying which one, so that
// libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

namespace orvitel::fuzz {

[[noreturn]] inline void Fail(const char* property) {
  std::fprintf(stderr, "property failed: %s\n", property);
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, const char* property) {
  if (!holds) Fail(property);
}

}  // namespace orvitel::fuzz
