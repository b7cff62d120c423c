#include "subtitles/VideoFileName.h"

#include "core/Numbers.h"
#include "subtitles/TextSlots.h"

namespace orvitel {
namespace {

constexpr size_t kDotAt = 22;  // zero-based: the 23rd character
constexpr size_t kSeparatorsAt[] = {4, 11, 18};
constexpr int kCentury = 2000;

struct Group {
  size_t at;
  size_t length;
};
// Year, month, day, hour, minute, second, millisecond.
constexpr Group kGroups[] = {{5, 2}, {7, 2}, {9, 2}, {12, 2}, {14, 2}, {16, 2}, {19, 3}};

}  // namespace

TDateTime DecodeVideoFileName(const std::string& name) {
  if (name.compare(0, 3, "CAM") != 0) return 0;
  if (name.size() <= kCameraDigitAt || name[kCameraDigitAt] < '1' ||
      name[kCameraDigitAt] > kLastSlotDigit)
    return 0;
  if (name.find('.') != kDotAt) return 0;
  for (size_t at : kSeparatorsAt)
    if (name[at] != '_') return 0;

  int32_t values[7] = {};
  for (size_t i = 0; i < 7; ++i)
    if (!TryStrToInt(name.substr(kGroups[i].at, kGroups[i].length), values[i])) return 0;
  for (size_t i = 1; i < 7; ++i)
    if (values[i] < 0) return 0;

  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(kCentury + values[0], values[1], values[2], date)) return 0;
  if (!TryEncodeTime(values[3], values[4], values[5], values[6], time)) return 0;
  return date + time;
}

}  // namespace orvitel
