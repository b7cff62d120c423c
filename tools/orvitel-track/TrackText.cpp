#include "TrackText.h"

#include <cstdio>
#include <optional>

namespace orvitel::tools {

std::optional<TDateTime> ParseTimestamp(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  char tail = 0;
  const int fields = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &year, &month, &day,
                                 &hour, &minute, &second, &ms, &tail);
  if (fields != 6 && fields != 7) return std::nullopt;
  TDateTime date = 0, time = 0;
  if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, ms, time))
    return std::nullopt;
  return date + time;
}

std::string FormatTimestamp(TDateTime value) {
  const CivilDateTime c = DecodeDateTime(value);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", c.Year, c.Month, c.Day,
                c.Hour, c.Minute, c.Second, c.Millisecond);
  return text;
}

namespace {

std::string Hex(const std::array<uint8_t, 10>& bytes) {
  std::string out;
  char two[3];
  for (uint8_t b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

template <class T>
std::string Optional(const std::optional<T>& value, const char* format) {
  if (!value) return "-";
  char text[40];
  std::snprintf(text, sizeof text, format, *value);
  return text;
}

}  // namespace

std::string DescribeRecord(const TGpsDataType& r) {
  char numbers[160];
  std::snprintf(numbers, sizeof numbers, " %.17g %.17g %u %.17g ",
                static_cast<double>(r.Sample.Speed), static_cast<double>(r.Sample.Course),
                static_cast<unsigned>(r.Sample.Status), r.TzBias);
  std::string line = FormatTimestamp(r.LocalTime) + " " + FormatTimestamp(r.Sample.GpsTime) +
                     numbers + Hex(r.Extra1) + " " + Hex(r.Extra2);
  if (r.HoldsExtras) {
    const GpsSample& s = r.Sample;
    line += " extras=" + Optional(s.Satellites, "%d") + "," + Optional(s.Hdop, "%.17g") + "," +
            Optional(s.Altitude, "%.17g") + "," + Optional(s.FixQuality, "%d");
  }
  for (const TCustomText& entry : r.CustomTexts)
    line += " " + std::to_string(entry.Index) + ":" + entry.Text;
  return line;
}

}  // namespace orvitel::tools
