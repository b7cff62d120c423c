#pragma once

#include <cstdint>

namespace orvitel {

// Stored in records and files as one byte: the values are fixed.
enum TGpsStatus : int32_t {
  gsStarting = 0,
  gsBadPort = 1,
  gsNoData = 2,
  gsNoFix = 3,
  gsFixOk = 4,
  gsBadData = 5,
};

}  // namespace orvitel
