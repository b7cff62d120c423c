#pragma once
// The last expansion of one live text slot and what it was made from. The
// slots are expanded ten times a second, and between two fixes nothing they
// show changes: a slot whose inputs are the same needs no new expansion.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "subtitles/ExpandTemplate.h"
#include "track/GpsDataType.h"

namespace orvitel {

// How many times each live custom text has been set. A memo tells a changed
// custom text by its count: a peer may set texts of any size, and neither
// copying them for every slot nor comparing them every tick would do.
using CustomTextRevisions = std::array<uint64_t, kCustomTextCount>;

class ExpansionMemo {
 public:
  // The text last made from these inputs, or nullptr when any of them
  // differs. The moment counts only when it went into the text, a custom
  // text only when its name was met. The regional settings are not
  // compared: they are the form's, fixed for its life.
  const std::string* Find(const TGpsDataType* record, const std::string& text, TDateTime now,
                          double minSpeed, const CustomTextRevisions& revisions) const;
  // Keeps the expansion and what it was made from; returns the text kept.
  const std::string& Remember(const TGpsDataType* record, const std::string& text, TDateTime now,
                              double minSpeed, const CustomTextRevisions& revisions,
                              const ExpansionUse& used, std::string expanded);

 private:
  // Everything of the record an expansion can read, apart from the custom
  // texts: its sample, whole, and the zone bias of its GPS time. By value:
  // values equal but for the sign of a zero show alike in every placeholder,
  // and a NaN, which the reader never gives, costs one expansion more.
  struct RecordValues {
    std::optional<GpsSample> Sample;
    double TzBias = 0;
    bool operator==(const RecordValues&) const = default;
  };
  static RecordValues ValuesOf(const TGpsDataType* record);
  bool SameCustomTexts(const CustomTextRevisions& revisions) const;

  bool FValid = false;
  RecordValues FRecord;
  std::string FText;
  uint64_t FMinSpeed = 0;
  ExpansionUse FUsed;
  CustomTextRevisions FRevisions{};
  uint64_t FNow = 0;
  std::string FExpanded;
};

}  // namespace orvitel
