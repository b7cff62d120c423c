#include "subtitles/ExpansionMemo.h"

#include <bit>
#include <utility>

namespace orvitel {

ExpansionMemo::RecordValues ExpansionMemo::ValuesOf(const TGpsDataType* record) {
  if (record == nullptr) return {};
  return {record->Sample, record->TzBias};
}

bool ExpansionMemo::SameCustomTexts(const CustomTextRevisions& revisions) const {
  for (int n = 0; n < kCustomTextCount; ++n)
    if ((FUsed.CustomTexts & CustomTextBit(n)) != 0 && revisions[n] != FRevisions[n]) return false;
  return true;
}

const std::string* ExpansionMemo::Find(const TGpsDataType* record, const std::string& text,
                                       TDateTime now, double minSpeed,
                                       const CustomTextRevisions& revisions) const {
  if (!FValid || text != FText || std::bit_cast<uint64_t>(minSpeed) != FMinSpeed) return nullptr;
  if (FUsed.Now && std::bit_cast<uint64_t>(now) != FNow) return nullptr;
  if (!(ValuesOf(record) == FRecord) || !SameCustomTexts(revisions)) return nullptr;
  return &FExpanded;
}

const std::string& ExpansionMemo::Remember(const TGpsDataType* record, const std::string& text,
                                           TDateTime now, double minSpeed,
                                           const CustomTextRevisions& revisions,
                                           const ExpansionUse& used, std::string expanded) {
  FValid = true;
  FRecord = ValuesOf(record);
  FText = text;
  FMinSpeed = std::bit_cast<uint64_t>(minSpeed);
  FUsed = used;
  FRevisions = revisions;
  FNow = std::bit_cast<uint64_t>(now);
  FExpanded = std::move(expanded);
  return FExpanded;
}

}  // namespace orvitel
