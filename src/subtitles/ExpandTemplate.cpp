#include "subtitles/ExpandTemplate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "gps/GpsStatusText.h"

namespace orvitel {
namespace {

const std::string& StatusText(const TGpsDataType* record) {
  static const std::string kNoRecord = Cp1251("Нет данных GPS");
  if (record == nullptr) return kNoRecord;
  return GpsStatusText(record->Sample.Status, StatusWording::Subtitle);
}

// Remembers the text made for the last value, so that the entries of a
// subtitle file that show the same record do not make its texts again.
std::string Remembered(TemplateCache::Slot* slot, double key,
                       const std::function<std::string()>& make) {
  if (slot == nullptr) return make();
  if (!slot->Valid || std::bit_cast<uint64_t>(slot->Key) != std::bit_cast<uint64_t>(key)) {
    slot->Text = make();
    slot->Key = key;
    slot->Valid = true;
  }
  return slot->Text;
}

// A value that is no number or too large for an integer is an error, not a
// wrapped number.
int64_t CheckedInteger(long double value) {
  if (!FitsInt64(value)) throw Exception("Invalid floating point operation");
  return static_cast<int64_t>(value);
}

TDateTime CheckedDateTime(double value) {
  if (!(value >= kFirstDateTime && value < kEndDateTime))
    throw EConvertError("Invalid date-time value");
  return value;
}

// Replaces every occurrence of the pattern in place; the value is made once,
// and only when the pattern occurs. The result stops at the limit: custom
// texts that name each other could otherwise grow it without end.
template <typename MakeValue>
void ReplaceAllInPlace(std::string& work, std::string_view pattern, MakeValue makeValue,
                       size_t limit, bool& cut) {
  if (pattern.empty()) return;
  size_t at = work.find(pattern);
  if (at == std::string::npos) return;
  const std::string value = makeValue();
  // One byte beyond the limit is kept, to tell a result of exactly the limit
  // from one that was cut.
  const size_t room = limit >= std::string::npos - 1 ? std::string::npos : limit + 1;
  std::string out;
  out.reserve(std::min(room, work.size() + value.size()));
  const auto put = [&](const std::string& source, size_t first, size_t count) {
    if (out.size() < room) out.append(source, first, std::min(count, room - out.size()));
  };
  size_t from = 0;
  for (; at != std::string::npos && out.size() < room; at = work.find(pattern, from)) {
    put(work, from, at - from);
    put(value, 0, value.size());
    from = at + pattern.size();
  }
  put(work, from, std::string::npos);
  if (out.size() > limit) {
    out.resize(limit);
    cut = true;
  }
  work.swap(out);
}

const std::string kNoData = "---";

// Six decimals with the user's separator, the same on every target and in
// every process locale.
std::string DegreesText(double degrees, char separator) {
  const long long micro = std::llround(degrees * 1e6);
  const unsigned long long magnitude =
      micro < 0 ? 0ULL - static_cast<unsigned long long>(micro) : micro;
  char text[48];
  std::snprintf(text, sizeof text, "%s%llu%c%06llu", micro < 0 ? "-" : "", magnitude / 1000000,
                separator, magnitude % 1000000);
  return text;
}

void CapLength(std::string& work, size_t limit, bool& cut) {
  if (work.size() <= limit) return;
  work.resize(limit);
  cut = true;
}

// What a placeholder's value is made from.
struct ValueInputs {
  const TGpsDataType* Record;  // null when there is no GPS data
  TDateTime Now;
  const TemplateContext& Context;
  const RegionalSettings& Regional;
  ExpansionUse& Used;
};

TDateTime GpsLocal(const TGpsDataType& record) {
  return CheckedDateTime(record.Sample.GpsTime - record.TzBias);
}

TemplateCache::Slot* CacheSlot(const ValueInputs& in, TemplateCache::Slot TemplateCache::*slot) {
  return in.Context.Cache != nullptr ? &(in.Context.Cache->*slot) : nullptr;
}

std::string GpsStatusValue(const ValueInputs& in) { return StatusText(in.Record); }

std::string SpeedValue(const ValueInputs& in) {
  if (in.Record == nullptr) return kNoData;
  const double recorded = static_cast<double>(in.Record->Sample.Speed);
  const double speed = recorded >= in.Context.MinSpeed ? recorded : 0.0;
  return Remembered(CacheSlot(in, &TemplateCache::Speed), speed,
                    [&] { return FloatToStr(speed, in.Regional); });
}

std::string TSpeedValue(const ValueInputs& in) {
  // Rounded with halves to even, and before the threshold applies.
  return in.Record == nullptr ? std::string()
                              : IntToStr(CheckedInteger(std::nearbyintl(in.Record->Sample.Speed)));
}

std::string HeadingValue(const ValueInputs& in) {
  return in.Record == nullptr ? kNoData
                              : IntToStr(CheckedInteger(std::truncl(in.Record->Sample.Course)));
}

std::string DateValue(const ValueInputs& in) {
  in.Used.Now = true;
  return DateToStr(in.Now, in.Regional);
}

std::string TimeValue(const ValueInputs& in) {
  in.Used.Now = true;
  return TimeToStr(in.Now, in.Regional);
}

std::string GpsDateValue(const ValueInputs& in) {
  if (in.Record == nullptr) return kNoData;
  const TDateTime value = GpsLocal(*in.Record);
  return Remembered(CacheSlot(in, &TemplateCache::GpsDate), value,
                    [&] { return DateToStr(value, in.Regional); });
}

std::string GpsTimeValue(const ValueInputs& in) {
  if (in.Record == nullptr) return kNoData;
  const TDateTime value = GpsLocal(*in.Record);
  return Remembered(CacheSlot(in, &TemplateCache::GpsTime), value,
                    [&] { return TimeToStr(value, in.Regional); });
}

std::string PositionValue(const ValueInputs& in, bool latitude) {
  const std::optional<GeoPosition> where =
      in.Record != nullptr ? in.Record->Sample.Position : std::nullopt;
  if (!where) return kNoData;
  return DegreesText(latitude ? where->Latitude : where->Longitude, in.Regional.DecimalSeparator);
}

std::string LatitudeValue(const ValueInputs& in) { return PositionValue(in, true); }
std::string LongitudeValue(const ValueInputs& in) { return PositionValue(in, false); }

// The values GGA and GNS give: "---" when the sample has none, as for the
// position.
template <class T>
const std::optional<T>& NoValue() {
  static const std::optional<T> none;
  return none;
}

template <class T>
const std::optional<T>& SampleValue(const ValueInputs& in, std::optional<T> GpsSample::*member) {
  return in.Record != nullptr ? in.Record->Sample.*member : NoValue<T>();
}

std::string SatellitesValue(const ValueInputs& in) {
  const std::optional<int32_t>& count = SampleValue(in, &GpsSample::Satellites);
  return count ? IntToStr(*count) : kNoData;
}

// One decimal, rounded half away from zero, with the user's separator.
std::string HdopValue(const ValueInputs& in) {
  const std::optional<double>& hdop = SampleValue(in, &GpsSample::Hdop);
  if (!hdop) return kNoData;
  const int64_t tenths = CheckedInteger(std::round(*hdop * 10));
  const uint64_t magnitude = tenths < 0 ? 0ULL - static_cast<uint64_t>(tenths) : tenths;
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + in.Regional.DecimalSeparator +
         std::to_string(magnitude % 10);
}

// Whole metres, rounded half away from zero; below sea level negative.
std::string AltitudeValue(const ValueInputs& in) {
  const std::optional<double>& altitude = SampleValue(in, &GpsSample::Altitude);
  return altitude ? IntToStr(CheckedInteger(std::round(*altitude))) : kNoData;
}

std::string FixQualityValue(const ValueInputs& in) {
  const std::optional<int32_t>& quality = SampleValue(in, &GpsSample::FixQuality);
  return quality ? IntToStr(*quality) : kNoData;
}

struct Placeholder {
  std::string_view Name;
  std::string (*Value)(const ValueInputs&);
};

// Replaced in this order, each value made only when its name occurs, so that
// the 80 calls a second and the thousands of entries of a subtitle file stay
// cheap. Every value goes in before the custom texts: a custom text that
// holds these names is inserted as it is.
constexpr Placeholder kPlaceholders[] = {
    {"%GpsStatus%", GpsStatusValue},  // the receiver's status, or that there is no data
    {"%Speed%", SpeedValue},          // km/h, 0 below the threshold
    {"%tSpeed%", TSpeedValue},        // km/h rounded to a whole number, empty without data
    {"%Heading%", HeadingValue},      // whole degrees
    {"%Date%", DateValue},            // the moment of the text: now, or an entry's start
    {"%Time%", TimeValue},
    {"%GPSDate%", GpsDateValue},  // the receiver's time in the PC's time zone
    {"%GPSTime%", GpsTimeValue},
    {"%Latitude%", LatitudeValue},  // decimal degrees, "---" without a position
    {"%Longitude%", LongitudeValue},
    {"%Satellites%", SatellitesValue},  // in use, from GGA or GNS
    {"%HDOP%", HdopValue},              // one decimal
    {"%Altitude%", AltitudeValue},      // whole metres above mean sea level
    {"%FixQuality%", FixQualityValue},  // GGA's quality digit
};

constexpr std::string_view kCustomTextPrefix = "%QustomText";

}  // namespace

std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& value) {
  std::string work = text;
  bool cut = false;
  ReplaceAllInPlace(
      work, pattern, [&] { return value; }, std::string::npos, cut);
  return work;
}

ExpandedText ExpandTemplate(const TGpsDataType* record, const std::string& text, TDateTime now,
                            const TemplateContext& context) {
  static const RegionalSettings kDefaultRegional;
  const RegionalSettings& regional =
      context.Regional != nullptr ? *context.Regional : kDefaultRegional;
  ExpandedText made;
  made.Text = text;
  // Most templates hold few placeholders: passes that cannot match are skipped.
  if (text.find('%') != std::string::npos) {
    const ValueInputs in{record, now, context, regional, made.Used};
    for (const Placeholder& placeholder : kPlaceholders)
      ReplaceAllInPlace(
          made.Text, placeholder.Name, [&] { return placeholder.Value(in); }, context.MaxText,
          made.Cut);
    if (made.Text.find(kCustomTextPrefix) != std::string::npos) {
      for (int n = 0; n < kCustomTextCount; ++n) {
        const auto value = [&] {
          made.Used.CustomTexts |= CustomTextBit(n);
          if (context.CustomTexts != nullptr)
            for (const TCustomText& entry : *context.CustomTexts)
              if (entry.Index == n) return entry.Text;
          return std::string();
        };
        ReplaceAllInPlace(made.Text, std::string(kCustomTextPrefix) + std::to_string(n) + "%",
                          value, context.MaxText, made.Cut);
      }
    }
  }
  CapLength(made.Text, context.MaxText, made.Cut);
  return made;
}

}  // namespace orvitel
