// Template expansion with any template, custom texts and record, against a
// slow expansion done the way the rules read: eight GPS and clock
// placeholders and the position, then %QustomText0%..9%, each replaced left
// to right with a naive scan, each value made only when its placeholder is
// there, the text cut at the cap after every pass that replaced and at the
// end. A cache kept across records must not change a single byte. ReplaceAll
// is checked against the naive scan on its own too. The cap is chosen by the input and short, so
// that cut texts come from short inputs and a run stays fast; the program's
// own cap is the unit tests' matter.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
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
#include "track/RecordPosition.h"

namespace orvitel::fuzz {
namespace {

constexpr size_t kMaxTemplate = 1024;
constexpr size_t kMaxCustomText = 256;
constexpr int kMaxCustomEntries = 12;
constexpr size_t kLongestCap = 2048;

// Character by character, without the library's search; not instrumented,
// since it says nothing about the code under test. Stops once the result is
// longer than `enough`: its first bytes are then known.
__attribute__((no_sanitize("coverage"))) std::string NaiveReplaceAll(
    const std::string& text, const std::string& pattern, const std::string& value,
    size_t enough = std::string::npos) {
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
      if (out.size() > enough) return out;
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
  return record->Sample.Status < 6 ? kTexts[record->Sample.Status] : "";
}

// A whole number of a value, or the error the program raises for one beyond
// 64 bits.
std::string WholeNumber(long double value) {
  if (!(std::fabs(value) < 0x1p63L)) throw Exception("Invalid floating point operation");
  return std::to_string(static_cast<int64_t>(value));
}

TDateTime GpsLocal(const TGpsDataType& r) {
  const double value = r.Sample.GpsTime - r.TzBias;
  if (!(value >= -693593.0 && value < 2958466.0)) throw EConvertError("Invalid date-time value");
  return value;
}

// Degrees with six decimals: the millionths rounded to the nearest, their
// digits split by the separator, a minus only when they are below zero.
std::string Degrees(double degrees, char separator) {
  const long long micro = std::llround(degrees * 1e6);
  std::string digits = std::to_string(micro < 0 ? -micro : micro);
  if (digits.size() < 7) digits.insert(0, 7 - digits.size(), '0');
  digits.insert(digits.size() - 6, 1, separator);
  return (micro < 0 ? "-" : "") + digits;
}

// The x87 extended value of the bytes as a double, by its fields: nothing
// for infinities, NaNs, unnormals and pseudo-denormals, zero for a denormal.
std::optional<double> Extended(const std::array<uint8_t, 10>& b) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i) significand = significand << 8 | b[i];
  const int exponent = (b[9] & 0x7F) << 8 | b[8];
  const bool negative = (b[9] & 0x80) != 0;
  const bool integerBit = (significand >> 63) != 0;
  if (exponent == 0x7FFF) return std::nullopt;
  if (exponent == 0) {
    if (integerBit) return std::nullopt;
    return negative ? -0.0 : 0.0;
  }
  if (!integerBit) return std::nullopt;
  // long double is the x87 type here: the one rounding to double is the
  // program's.
  const double magnitude =
      static_cast<double>(std::ldexp(static_cast<long double>(significand), exponent - 16383 - 63));
  if (!std::isfinite(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

// A position only where the spare fields the record writes are not both zero
// bytes and hold numbers within a quarter and a half turn.
std::optional<std::pair<double, double>> Position(const TGpsDataType& r) {
  constexpr size_t kSpareAt = 42;
  const std::string bytes = r.Serialize();
  std::array<uint8_t, 10> extra1{}, extra2{};
  std::memcpy(extra1.data(), bytes.data() + kSpareAt, extra1.size());
  std::memcpy(extra2.data(), bytes.data() + kSpareAt + extra1.size(), extra2.size());
  const std::array<uint8_t, 10> zero{};
  if (extra1 == zero && extra2 == zero) return std::nullopt;
  const std::optional<double> latitude = Extended(extra1), longitude = Extended(extra2);
  if (!latitude || !longitude || !(std::fabs(*latitude) <= 90) || !(std::fabs(*longitude) <= 180))
    return std::nullopt;
  return std::pair{*latitude, *longitude};
}

// One decimal: the tenths rounded half away from zero, their last digit
// split off by the separator.
std::string Tenths(double value, char separator) {
  const std::string whole = WholeNumber(std::round(value * 10));
  const bool negative = whole[0] == '-';
  std::string digits = whole.substr(negative ? 1 : 0);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  digits.insert(digits.size() - 1, 1, separator);
  return (negative ? "-" : "") + digits;
}

struct Expansion {
  std::string Text;
  bool Cut = false;
};

Expansion ReferenceExpand(const TGpsDataType* r, const std::string& text, TDateTime now,
                          const TemplateContext& c) {
  const std::string none = "---";
  const std::optional<std::pair<double, double>> where = r ? Position(*r) : std::nullopt;
  using Make = std::function<std::string()>;
  const std::pair<const char*, Make> passes[] = {
      {"%GpsStatus%", [&] { return StatusText(r); }},
      {"%Speed%",
       [&] {
         return r ? FloatToStr(r->Sample.Speed >= c.MinSpeed ? r->Sample.Speed : 0.0, *c.Regional)
                  : none;
       }},
      {"%tSpeed%", [&] { return r ? WholeNumber(std::nearbyintl(r->Sample.Speed)) : ""; }},
      {"%Heading%", [&] { return r ? WholeNumber(std::truncl(r->Sample.Course)) : none; }},
      {"%Date%", [&] { return DateToStr(now, *c.Regional); }},
      {"%Time%", [&] { return TimeToStr(now, *c.Regional); }},
      {"%GPSDate%", [&] { return r ? DateToStr(GpsLocal(*r), *c.Regional) : none; }},
      {"%GPSTime%", [&] { return r ? TimeToStr(GpsLocal(*r), *c.Regional) : none; }},
      {"%Latitude%",
       [&] { return where ? Degrees(where->first, c.Regional->DecimalSeparator) : none; }},
      {"%Longitude%",
       [&] { return where ? Degrees(where->second, c.Regional->DecimalSeparator) : none; }},
      {"%Satellites%",
       [&] { return r && r->Sample.Satellites ? std::to_string(*r->Sample.Satellites) : none; }},
      {"%HDOP%",
       [&] {
         return r && r->Sample.Hdop ? Tenths(*r->Sample.Hdop, c.Regional->DecimalSeparator) : none;
       }},
      {"%Altitude%",
       [&] {
         return r && r->Sample.Altitude ? WholeNumber(std::round(*r->Sample.Altitude)) : none;
       }},
      {"%FixQuality%",
       [&] { return r && r->Sample.FixQuality ? std::to_string(*r->Sample.FixQuality) : none; }},
  };
  Expansion out{text};
  const auto cap = [&] {
    if (out.Text.size() <= c.MaxText) return;
    out.Text.resize(c.MaxText);
    out.Cut = true;
  };
  // A pass that finds its placeholder replaces it and cuts the result; one
  // that finds nothing leaves the text alone, so a template longer than the
  // cap is cut only where a pass or the end finds it too long.
  const auto pass = [&](const std::string& placeholder, const auto& make) {
    if (out.Text.find(placeholder) == std::string::npos) return;
    out.Text = NaiveReplaceAll(out.Text, placeholder, make(), c.MaxText);
    cap();
  };
  for (const auto& [placeholder, make] : passes) pass(placeholder, make);
  for (int n = 0; n < 10; ++n) {
    std::string value;
    for (const TCustomText& entry : *c.CustomTexts)
      if (entry.Index == n) {
        value = entry.Text;
        break;
      }
    pass("%QustomText" + std::to_string(n) + "%", [&] { return value; });
  }
  cap();
  return out;
}

// What an expansion gave: its text and whether it was cut, or the kind of
// error it raised.
struct Outcome {
  std::optional<std::string> text;
  bool cut = false;
  bool convertError = false;
  bool operator==(const Outcome&) const = default;
};

template <typename Expand>
Outcome Run(Expand expand) {
  try {
    const Expansion made = expand();
    return {made.Text, made.Cut, false};
  } catch (const EConvertError&) {
    return {std::nullopt, false, true};
  } catch (const Exception&) {
    return {std::nullopt, false, false};
  }
}

// The subject's expansion with its cut flag.
Expansion Expand(const TGpsDataType* record, const std::string& text, TDateTime now,
                 TemplateContext context) {
  const ExpandedText made = ExpandTemplate(record, text, now, context);
  return {made.Text, made.Cut};
}

// Half of the records hold a position, a tenth of them one of any bits.
void PlaceRecord(FuzzedDataProvider& in, TGpsDataType& r) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      SetRecordPosition(r, AnyDoubleOr(in, -90, 90), AnyDoubleOr(in, -180, 180));
      break;
    case 1:
      // As a record read from a file holds them.
      for (uint8_t& b : r.Extra1) b = in.ConsumeIntegral<uint8_t>();
      for (uint8_t& b : r.Extra2) b = in.ConsumeIntegral<uint8_t>();
      r.Sample.Position = DecodePosition({r.Extra1, r.Extra2});
      break;
    default:
      break;
  }
}

TGpsDataType Record(FuzzedDataProvider& in) {
  TGpsDataType r;
  r.Sample.Status = in.ConsumeIntegral<uint8_t>();
  r.Sample.Speed = AnyDoubleOr(in, -5, 400);
  r.Sample.Course = AnyDoubleOr(in, -720, 720);
  r.Sample.GpsTime = AnyDoubleOr(in, 40000, 50000);
  r.TzBias = AnyDoubleOr(in, -0.5, 0.5);
  PlaceRecord(in, r);
  // The values of GGA and GNS, each there or not.
  if (in.ConsumeBool()) r.Sample.Satellites = in.ConsumeIntegralInRange(0, 255);
  if (in.ConsumeBool()) r.Sample.Hdop = AnyDoubleOr(in, 0, 100);
  if (in.ConsumeBool()) r.Sample.Altitude = AnyDoubleOr(in, -1000, 10000);
  if (in.ConsumeBool()) r.Sample.FixQuality = in.ConsumeIntegralInRange(0, 255);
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
  context.MaxText = in.ConsumeIntegralInRange<size_t>(0, kLongestCap);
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

  TemplateCache cache;
  TemplateContext cached = context;
  cached.Cache = &cache;
  // The cache sees the first record again after the second: it must not
  // answer for the second with the first's texts, nor the other way round.
  const TGpsDataType* record1 = withRecord ? &first : nullptr;
  for (const TGpsDataType* record : {record1, &second, record1}) {
    const Outcome expected = Run([&] { return ReferenceExpand(record, text, now, context); });
    Require(!expected.text || expected.text->size() <= context.MaxText, "the cap holds");
    Require(Run([&] { return Expand(record, text, now, context); }) == expected,
            "expansion as the rules read");
    Require(Run([&] { return Expand(record, text, now, cached); }) == expected,
            "a cache across records changes nothing");
  }
  return 0;
}
