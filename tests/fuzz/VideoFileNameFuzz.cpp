// Video file names against a decoder written straight from the naming rule:
// CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext>, the first '.' 23rd, groups read as
// integers, a date and time that exist; 0 for everything else.
#include <cstdint>
#include <optional>
#include <string>

#include "Check.h"
#include "ReferenceCalendar.h"
#include "ReferenceNumbers.h"
#include "subtitles/VideoFileName.h"

namespace orvitel::fuzz {
namespace {

// Decodes a name independently of DecodeVideoFileName: the fixed characters are tested first, then
// seven digit groups are read and range-checked, and the result is days since 1899-12-30 plus the
// fraction of the day. The entry point passes the raw input to both decoders and requires equal
// doubles.
double ReferenceDecode(const std::string& name) {
  if (name.substr(0, 3) != "CAM") return 0;
  if (name.size() < 4 || name[3] < '1' || name[3] > '8') return 0;
  // Finding the dot at index 22 also proves that the name has at least 23 characters, which the
  // fixed indexes and substrings below rely on.
  if (name.find('.') != 22) return 0;
  if (name[4] != '_' || name[11] != '_' || name[18] != '_') return 0;
  int64_t g[7];
  const int starts[7] = {5, 7, 9, 12, 14, 16, 19};
  for (int i = 0; i < 7; ++i) {
    // Groups follow the integer grammar, not plain digits: "+5" and " 5" read as 5, "$A" as 10,
    // and a year group of "-1" gives 1999.
    const std::optional<int32_t> value = ReferenceInteger(name.substr(starts[i], i == 6 ? 3 : 2));
    if (!value) return 0;
    g[i] = *value;
  }
  const int64_t year = 2000 + g[0];
  const int64_t month = g[1], day = g[2], hour = g[3], minute = g[4], second = g[5], ms = g[6];
  if (month < 1 || month > 12 || day < 1 ||
      day > ReferenceDaysInMonth(year, static_cast<int>(month)))
    return 0;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || ms < 0 ||
      ms > 999)
    return 0;
  const int64_t millisecondOfDay = ((hour * 60 + minute) * 60 + second) * 1000 + ms;
  return static_cast<double>(
             ReferenceDayNumber(year, static_cast<int>(month), static_cast<int>(day))) +
         static_cast<double>(millisecondOfDay) / 86400000.0;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  const double decoded = orvitel::DecodeVideoFileName(name);
  orvitel::fuzz::Require(decoded == orvitel::fuzz::ReferenceDecode(name),
                         "the name decodes as the naming rule says");
  return 0;
}
