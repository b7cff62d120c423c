#include "subtitles/CueSample.h"

#include <cstring>

namespace orvitel {
namespace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

const TGpsDataType* CueRecord(const SubtitleCue& cue) { return cue.Sample; }

bool SameRecord(const TGpsDataType& a, const TGpsDataType& b) {
  return SameBits(a.LocalTime, b.LocalTime) && SameBits(a.GpsTime, b.GpsTime) &&
         SameBits(a.Speed, b.Speed) && SameBits(a.Heading, b.Heading) && a.Status == b.Status &&
         SameBits(a.TzBias, b.TzBias) && a.Extra1 == b.Extra1 && a.Extra2 == b.Extra2;
}

}  // namespace orvitel
