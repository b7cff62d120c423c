#include "subtitles/ExpandTemplate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>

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
void ReplaceAllInPlace(std::string& work, const std::string& pattern, MakeValue makeValue,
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

// Made once: the live texts are expanded eighty times a second.
const std::string kPlaceholderGpsStatus = "%GpsStatus%";
const std::string kPlaceholderSpeed = "%Speed%";
const std::string kPlaceholderTSpeed = "%tSpeed%";
const std::string kPlaceholderHeading = "%Heading%";
const std::string kPlaceholderDate = "%Date%";
const std::string kPlaceholderTime = "%Time%";
const std::string kPlaceholderGPSDate = "%GPSDate%";
const std::string kPlaceholderGPSTime = "%GPSTime%";
const std::string kNoData = "---";
const std::string kLatitude = "%Latitude%";
const std::string kLongitude = "%Longitude%";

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

}  // namespace

std::string ReplaceAll(const std::string& text, const std::string& pattern,
                       const std::string& value) {
  std::string work = text;
  bool cut = false;
  ReplaceAllInPlace(
      work, pattern, [&] { return value; }, std::string::npos, cut);
  return work;
}

std::string ExpandTemplate(const TGpsDataType* record, const std::string& text, TDateTime now,
                           const TemplateContext& context) {
  static const RegionalSettings kDefaultRegional;
  const RegionalSettings& regional =
      context.Regional != nullptr ? *context.Regional : kDefaultRegional;
  const std::string& noData = kNoData;
  // A value is made only when its placeholder occurs, so that the 80 calls a
  // second and the thousands of entries of a subtitle file stay cheap.
  const auto gpsLocal = [&] { return CheckedDateTime(record->Sample.GpsTime - record->TzBias); };

  std::string work = text;
  bool cut = false;
  const auto replace = [&](const std::string& pattern, auto makeValue) {
    ReplaceAllInPlace(work, pattern, makeValue, context.MaxText, cut);
  };
  const auto done = [&] {
    CapLength(work, context.MaxText, cut);
    if (cut && context.Cut != nullptr) *context.Cut = true;
    return work;
  };

  // Most templates hold few placeholders: passes that cannot match are skipped.
  if (text.find('%') == std::string::npos) return done();
  replace(kPlaceholderGpsStatus, [&] { return StatusText(record); });
  TemplateCache* cache = context.Cache;
  replace(kPlaceholderSpeed, [&] {
    if (record == nullptr) return noData;
    const double recorded = static_cast<double>(record->Sample.Speed);
    const double speed = recorded >= context.MinSpeed ? recorded : 0.0;
    return Remembered(cache ? &cache->Speed : nullptr, speed,
                      [&] { return FloatToStr(speed, regional); });
  });
  replace(kPlaceholderTSpeed, [&] {
    // Rounded with halves to even, and before the threshold applies.
    return record == nullptr ? std::string()
                             : IntToStr(CheckedInteger(std::nearbyintl(record->Sample.Speed)));
  });
  replace(kPlaceholderHeading, [&] {
    return record == nullptr ? noData
                             : IntToStr(CheckedInteger(std::truncl(record->Sample.Course)));
  });
  const auto usedNow = [&] {
    if (context.UsedNow != nullptr) *context.UsedNow = true;
  };
  replace(kPlaceholderDate, [&] {
    usedNow();
    return DateToStr(now, regional);
  });
  replace(kPlaceholderTime, [&] {
    usedNow();
    return TimeToStr(now, regional);
  });
  replace(kPlaceholderGPSDate, [&] {
    if (record == nullptr) return noData;
    const TDateTime value = gpsLocal();
    return Remembered(cache ? &cache->GpsDate : nullptr, value,
                      [&] { return DateToStr(value, regional); });
  });
  replace(kPlaceholderGPSTime, [&] {
    if (record == nullptr) return noData;
    const TDateTime value = gpsLocal();
    return Remembered(cache ? &cache->GpsTime : nullptr, value,
                      [&] { return TimeToStr(value, regional); });
  });
  // The position goes in before the custom texts, like every other value: a
  // custom text that holds these names is inserted as it is.
  const auto position = [&](bool latitude) {
    const std::optional<GeoPosition> where =
        record != nullptr ? record->Sample.Position : std::nullopt;
    if (!where) return noData;
    return DegreesText(latitude ? where->Latitude : where->Longitude, regional.DecimalSeparator);
  };
  replace(kLatitude, [&] { return position(true); });
  replace(kLongitude, [&] { return position(false); });
  if (work.find("%QustomText") != std::string::npos) {
    for (int n = 0; n < kCustomTextCount; ++n) {
      replace("%QustomText" + std::to_string(n) + "%", [&] {
        if (context.UsedCustomTexts != nullptr) *context.UsedCustomTexts |= CustomTextBit(n);
        if (context.CustomTexts != nullptr)
          for (const TCustomText& entry : *context.CustomTexts)
            if (entry.Index == n) return entry.Text;
        return std::string();
      });
    }
  }
  return done();
}

}  // namespace orvitel
