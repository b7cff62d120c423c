#include "video/MatroskaSegment.h"

namespace orvitel {
namespace {

constexpr uint32_t kEbmlHeaderId = 0x1A45DFA3;
constexpr uint32_t kSegmentId = 0x18538067;
// The top level is searched past the end of the file: reads there fail, and
// a segment cut short keeps its front.
constexpr uint64_t kUnboundedEnd = ~uint64_t{0};

}  // namespace

std::optional<EbmlElement> FindMatroskaSegment(ByteSource& source, int& budget) {
  bool first = true;
  std::optional<EbmlElement> segment;
  ForEachEbmlElement(source, 0, kUnboundedEnd, budget, [&](const EbmlElement& e) {
    if (first && e.Id != kEbmlHeaderId) return false;
    first = false;
    if (e.Id != kSegmentId) return true;
    segment = e;
    return false;
  });
  return segment;
}

}  // namespace orvitel
