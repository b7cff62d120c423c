#include "subtitles/ExpansionMemo.h"

#include <bit>
#include <utility>

namespace orvitel {

ExpansionMemo::RecordValues ExpansionMemo::ValuesOf(const TGpsDataType* record) {
  RecordValues values;
  if (record == nullptr) return values;
  values.Present = true;
  values.GpsTime = std::bit_cast<uint64_t>(record->GpsTime);
  values.Speed = std::bit_cast<uint64_t>(record->Speed);
  values.Heading = std::bit_cast<uint64_t>(record->Heading);
  values.TzBias = std::bit_cast<uint64_t>(record->TzBias);
  values.Status = record->Status;
  values.Extra1 = record->Extra1;
  values.Extra2 = record->Extra2;
  return values;
}

bool ExpansionMemo::SameCustomTexts(const TGpsDataType* record,
                                    const std::vector<TCustomText>& texts) {
  static const std::vector<TCustomText> kNone;
  const std::vector<TCustomText>& current = record != nullptr ? record->CustomTexts : kNone;
  if (current.size() != texts.size()) return false;
  for (size_t i = 0; i < texts.size(); ++i)
    if (current[i].Index != texts[i].Index || current[i].Text != texts[i].Text) return false;
  return true;
}

const std::string* ExpansionMemo::Find(const TGpsDataType* record, const std::string& text,
                                       TDateTime now, double minSpeed) const {
  if (!FValid || text != FText || std::bit_cast<uint64_t>(minSpeed) != FMinSpeed) return nullptr;
  if (FUsedNow && std::bit_cast<uint64_t>(now) != FNow) return nullptr;
  if (!(ValuesOf(record) == FRecord) || !SameCustomTexts(record, FCustomTexts)) return nullptr;
  return &FExpanded;
}

const std::string& ExpansionMemo::Remember(const TGpsDataType* record, const std::string& text,
                                           TDateTime now, double minSpeed, bool usedNow,
                                           std::string expanded) {
  FValid = true;
  FRecord = ValuesOf(record);
  if (record != nullptr) {
    FCustomTexts = record->CustomTexts;
  } else {
    FCustomTexts.clear();
  }
  FText = text;
  FMinSpeed = std::bit_cast<uint64_t>(minSpeed);
  FUsedNow = usedNow;
  FNow = std::bit_cast<uint64_t>(now);
  FExpanded = std::move(expanded);
  return FExpanded;
}

}  // namespace orvitel
