#include "VideoNameProblem.h"

#include "core/DateTime.h"
#include "core/Numbers.h"
#include "subtitles/VideoFileName.h"

namespace orvitel::tools {
namespace {

constexpr char kPattern[] = "CAM<n>_YYMMDD_HHMMSS_mmm.<ext>";
constexpr char kDigits[] = "0123456789";
constexpr int kCentury = 2000;

// The groups of digits, as the decoder cuts them: "_" at 4, 11 and 18, the
// dot at 22.
constexpr size_t kDateAt = 5, kTimeAt = 12, kMillisecondsAt = 19, kDotAt = 22;

int Number(const std::string& name, size_t at, size_t length) {
  int32_t value = 0;
  TryStrToInt(name.substr(at, length), value);
  return value;
}

bool Laid(const std::string& name) {
  if (name.size() <= kDotAt || name.find('.') != kDotAt) return false;
  for (size_t at : {kDateAt - 1, kTimeAt - 1, kMillisecondsAt - 1})
    if (name[at] != '_') return false;
  const std::string digits =
      name.substr(kDateAt, 6) + name.substr(kTimeAt, 6) + name.substr(kMillisecondsAt, 3);
  return digits.find_first_not_of(kDigits) == std::string::npos;
}

}  // namespace

std::string VideoNameProblem(const std::string& name) {
  if (DecodeVideoFileName(name) != 0) return std::string();
  if (name.compare(0, 3, "CAM") != 0)
    return "it does not begin with CAM (" + std::string(kPattern) + ")";
  const char camera = name.size() > kCameraDigitAt ? name[kCameraDigitAt] : ' ';
  if (camera < '1' || camera > '8')
    return "the camera after CAM is not 1 to 8 (" + std::string(kPattern) + ")";
  if (!Laid(name)) return "it is not laid out as " + std::string(kPattern);
  const std::string date = name.substr(kDateAt, 6);
  TDateTime unused = 0;
  if (!TryEncodeDate(kCentury + Number(name, kDateAt, 2), Number(name, kDateAt + 2, 2),
                     Number(name, kDateAt + 4, 2), unused))
    return "there is no date " + date + " (YYMMDD)";
  return "there is no time " + name.substr(kTimeAt, 6) + "_" + name.substr(kMillisecondsAt, 3) +
         " (HHMMSS_mmm)";
}

}  // namespace orvitel::tools
