#pragma once
// Template expansion: a subtitle template with placeholders such as %Speed%
// or %GPSTime% becomes the text of one subtitle line.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"
#include "track/GpsDataType.h"

namespace orvitel {

// The texts last made for a record's values, kept by a caller that expands
// one template many times with the same records (the SRT writer).
struct TemplateCache {
  struct Slot {
    bool Valid = false;
    double Key = 0;
    std::string Text;
  };
  Slot Speed, GpsDate, GpsTime;
};

// No expansion is longer than this: well above any real subtitle line, and a
// bound on what custom texts that name each other can make.
inline constexpr size_t kMaxExpandedText = 64 * 1024;

// %QustomText0% .. %QustomText9%.
inline constexpr int kCustomTextCount = 10;
// A set of custom text numbers, one bit each.
using CustomTextSet = uint16_t;
constexpr CustomTextSet CustomTextBit(int number) {
  return static_cast<CustomTextSet>(1u << number);
}

// What an expansion takes besides the record, the template and the moment.
struct TemplateContext {
  double MinSpeed = 0;  // km/h; a lower speed shows as 0 in %Speed%
  // The live record's custom texts, the only source of %QustomText0..9%.
  const std::vector<TCustomText>* CustomTexts = nullptr;
  const RegionalSettings* Regional = nullptr;
  TemplateCache* Cache = nullptr;  // optional
  // The program always cuts at kMaxExpandedText; a check may choose a
  // shorter cut to reach it with short inputs.
  size_t MaxText = kMaxExpandedText;
};

// What an expansion used besides the record, the template and the threshold.
struct ExpansionUse {
  bool Now = false;  // the moment went into the text (%Date%, %Time%)
  // The number of every custom text whose name the text held at its turn,
  // the ones named only inside other custom texts included.
  CustomTextSet CustomTexts = 0;
};

struct ExpandedText {
  std::string Text;
  bool Cut = false;  // the text was cut at the context's MaxText
  ExpansionUse Used;
};

// The template with every placeholder replaced, the record being null when
// there is no GPS data, cut at the context's MaxText. Throws when a value of a
// corrupt record cannot be shown (a speed or heading beyond any integer, a GPS
// time outside the calendar).
ExpandedText ExpandTemplate(const TGpsDataType* record, const std::string& text, TDateTime now,
                            const TemplateContext& context);

// Every non-overlapping occurrence of the pattern, left to right, replaced by
// the value; the inserted value is not scanned again. Case-sensitive.
std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& value);

}  // namespace orvitel
