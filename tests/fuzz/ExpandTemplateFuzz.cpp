// Template expansion with any template, custom texts and record, against a
// slow expansion done the way the rules read: eight GPS and clock
// placeholders, then %QustomText0%..9%, each replaced left to right with a
// naive scan, each value made only when its placeholder is there. A cache
// kept across records must not change a single byte. ReplaceAll is checked
// against the naive scan on its own too.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "Check.h"
#include "Values.h"
#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/RegionalSettings.h"
#include "subtitles/ExpandTemplate.h"

namespace orvitel::fuzz {
namespace {

constexpr size_t kMaxTemplate = 1024;
constexpr size_t kMaxCustomText = 256;
constexpr int kMaxCustomEntries = 12;
// Expansion is not bounded by its input: a custom text holding later custom
// placeholders multiplies them, pass after pass (the seed
// nested-custom-texts-grow-without-bound makes 10 GB of 1.2 kB). Inputs that
// could grow past this are only checked by ReplaceAll, so that a run stays
// within memory.
constexpr double kLargestExpansion = 16 * 1024;
// No value of the first eight placeholders (status, numbers, dates of the two
// built-in settings) is longer than this, and none holds a placeholder.
constexpr double kLongestGpsValue = 64;
constexpr double kShortestGpsPlaceholder = 6;  // %Date%, %Time%
constexpr double kCustomPlaceholder = 13;      // %QustomTextN%

// Character by character, without the library's search; not instrumented,
// since it says nothing about the code under test.
__attribute__((no_sanitize("coverage"))) std::string NaiveReplaceAll(const std::string& text,
                                                                     const std::string& pattern,
                                                                     const std::string& value) {
  if (pattern.empty()) return text;
  std::string out;
  size_t copied = 0;  // text before this is in out
  for (size_t i = 0; i < text.size();) {
    size_t k = 0;
    while (k < pattern.size() && i + k < text.size() && text[i + k] == pattern[k]) ++k;
    if (k == pattern.size()) {
      out.append(text, copied, i - copied);
      out += value;
      i += k;
      copied = i;
    } else {
      ++i;
    }
  }
  out.append(text, copied, std::string::npos);
  return out;
}

std::string StatusText(const TGpsDataType* record) {
  static const std::string kNoRecord = Cp1251("Нет данных GPS");
  static const std::string kTexts[] = {
      Cp1251("Внутреняя работа/открытие Com порта"),
      Cp1251("Некорректный Com порт"),
      Cp1251("Нет данных в Com порту"),
      Cp1251("GPS не захватил спутники"),
      Cp1251("GPS: ОК"),
      Cp1251("Некорректные данные в COM порту"),
  };
  if (record == nullptr) return kNoRecord;
  return record->Status < 6 ? kTexts[record->Status] : "";
}

// A whole number of a value, or the error the program raises for one beyond
// 64 bits.
std::string WholeNumber(long double value) {
  if (!(std::fabs(value) < 0x1p63L)) throw Exception("Invalid floating point operation");
  return std::to_string(static_cast<int64_t>(value));
}

TDateTime GpsLocal(const TGpsDataType& r) {
  const double value = r.GpsTime - r.TzBias;
  if (!(value >= -693593.0 && value < 2958466.0)) throw EConvertError("Invalid date-time value");
  return value;
}

std::string ReferenceExpand(const TGpsDataType* r, const std::string& text, TDateTime now,
                            const TemplateContext& c) {
  const std::string none = "---";
  using Make = std::function<std::string()>;
  const std::pair<const char*, Make> passes[] = {
      {"%GpsStatus%", [&] { return StatusText(r); }},
      {"%Speed%",
       [&] { return r ? FloatToStr(r->Speed >= c.MinSpeed ? r->Speed : 0.0, *c.Regional) : none; }},
      {"%tSpeed%", [&] { return r ? WholeNumber(std::nearbyintl(r->Speed)) : ""; }},
      {"%Heading%", [&] { return r ? WholeNumber(std::truncl(r->Heading)) : none; }},
      {"%Date%", [&] { return DateToStr(now, *c.Regional); }},
      {"%Time%", [&] { return TimeToStr(now, *c.Regional); }},
      {"%GPSDate%", [&] { return r ? DateToStr(GpsLocal(*r), *c.Regional) : none; }},
      {"%GPSTime%", [&] { return r ? TimeToStr(GpsLocal(*r), *c.Regional) : none; }},
  };
  std::string work = text;
  for (const auto& [placeholder, make] : passes)
    if (work.find(placeholder) != std::string::npos)
      work = NaiveReplaceAll(work, placeholder, make());
  for (int n = 0; n < 10; ++n) {
    std::string value;
    for (const TCustomText& entry : *c.CustomTexts)
      if (entry.Index == n) {
        value = entry.Text;
        break;
      }
    work = NaiveReplaceAll(work, "%QustomText" + std::to_string(n) + "%", value);
  }
  return work;
}

// What an expansion gave: its text, or the kind of error it raised.
struct Outcome {
  std::optional<std::string> text;
  bool convertError = false;
  bool operator==(const Outcome&) const = default;
};

template <typename Expand>
Outcome Run(Expand expand) {
  try {
    return {expand(), false};
  } catch (const EConvertError&) {
    return {std::nullopt, true};
  } catch (const Exception&) {
    return {std::nullopt, false};
  }
}

double GrowthBound(const std::string& text, const std::vector<TCustomText>& customTexts) {
  double bound = text.size() * std::max(1.0, kLongestGpsValue / kShortestGpsPlaceholder);
  for (int n = 0; n < 10; ++n)
    for (const TCustomText& entry : customTexts)
      if (entry.Index == n) {
        bound *= std::max(1.0, entry.Text.size() / kCustomPlaceholder);
        break;
      }
  return bound;
}

TGpsDataType Record(FuzzedDataProvider& in) {
  TGpsDataType r;
  r.Status = in.ConsumeIntegral<uint8_t>();
  r.Speed = AnyDoubleOr(in, -5, 400);
  r.Heading = AnyDoubleOr(in, -720, 720);
  r.GpsTime = AnyDoubleOr(in, 40000, 50000);
  r.TzBias = AnyDoubleOr(in, -0.5, 0.5);
  return r;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  using namespace orvitel::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString(kMaxTemplate);
  std::vector<TCustomText> customTexts(in.ConsumeIntegralInRange(0, kMaxCustomEntries));
  for (TCustomText& entry : customTexts) {
    entry.Index = in.ConsumeIntegralInRange(-1, 10);
    entry.Text = in.ConsumeRandomLengthString(kMaxCustomText);
  }
  static const RegionalSettings kRussian = RegionalSettings::Russian();
  static const RegionalSettings kEnglish = RegionalSettings::EnglishUS();
  const RegionalSettings& regional = in.ConsumeBool() ? kRussian : kEnglish;
  TemplateContext context;
  context.MinSpeed = AnyDoubleOr(in, 0, 10);
  context.CustomTexts = &customTexts;
  context.Regional = &regional;
  const TDateTime now = AnyDoubleOr(in, 40000, 50000);
  const bool withRecord = in.ConsumeBool();
  const TGpsDataType first = Record(in);
  const TGpsDataType second = in.ConsumeBool() ? first : Record(in);

  if (!customTexts.empty()) {
    const std::string& pattern = customTexts[0].Text;
    const std::string value = customTexts.size() > 1 ? customTexts[1].Text : "";
    Require(ReplaceAll(text, pattern, value) == NaiveReplaceAll(text, pattern, value),
            "ReplaceAll as the naive scan");
  }
  if (GrowthBound(text, customTexts) > kLargestExpansion) return 0;
  // The reference does not know the position placeholders yet; their own
  // table test covers them.
  if (text.find("%Latitude%") != std::string::npos || text.find("%Longitude%") != std::string::npos)
    return 0;

  TemplateCache cache;
  TemplateContext cached = context;
  cached.Cache = &cache;
  // The cache sees the first record again after the second: it must not
  // answer for the second with the first's texts, nor the other way round.
  const TGpsDataType* record1 = withRecord ? &first : nullptr;
  for (const TGpsDataType* record : {record1, &second, record1}) {
    const Outcome expected = Run([&] { return ReferenceExpand(record, text, now, context); });
    Require(Run([&] { return ExpandTemplate(record, text, now, context); }) == expected,
            "expansion as the rules read");
    Require(Run([&] { return ExpandTemplate(record, text, now, cached); }) == expected,
            "a cache across records changes nothing");
  }
  return 0;
}
