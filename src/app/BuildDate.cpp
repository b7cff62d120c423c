#include "app/BuildDate.h"

// The build sets ORVITEL_BUILD_DATE to the day as yyyymmdd.
#ifndef ORVITEL_BUILD_DATE
#error "ORVITEL_BUILD_DATE is not defined"
#endif

namespace orvitel {

TDateTime ProgramBuildDate() {
  constexpr long kDate = ORVITEL_BUILD_DATE;
  TDateTime day = 0;
  TryEncodeDate(static_cast<int>(kDate / 10000), static_cast<int>(kDate / 100 % 100),
                static_cast<int>(kDate % 100), day);
  return day;
}

}  // namespace orvitel
