#include "track/CsvWriter.h"

#include <cmath>
#include <optional>
#include <string>

#include "track/ExportText.h"

namespace orvitel {
namespace {

// Commas between fields, '.' in numbers whatever the locale, lines ending in
// CR LF, as RFC 4180 has it. No field can hold a comma or a quote, so none is
// quoted. A field with nothing to say is empty: no position, a time outside
// the calendar (a GPS time of zero: no fix yet), a number that is not finite.
constexpr char kHeader[] = "local_time,gps_time,latitude,longitude,speed_kmh,course,status\r\n";
constexpr int kCoordinateDecimals = 9;
constexpr int kValueDecimals = 6;

std::string TimeField(TDateTime value, const char* zone) {
  const std::optional<int64_t> ms = CalendarMilliseconds(value);
  return ms ? FormatIsoTime(*ms, Fraction::Always) + zone : std::string();
}

std::string ValueField(double value) {
  return std::isfinite(value) ? FormatTrimmed(value, kValueDecimals) : std::string();
}

}  // namespace

void WriteCsv(std::ostream& out, std::span<const TGpsDataType> records) {
  out << kHeader;
  for (const TGpsDataType& record : records) {
    const std::optional<GeoPosition>& position = record.Sample.Position;
    // Local time is the PC's clock, with no zone; GPS time is UTC.
    out << TimeField(record.LocalTime, "") << ',' << TimeField(record.Sample.GpsTime, "Z") << ',';
    if (position)
      out << FormatFixed(position->Latitude, kCoordinateDecimals) << ','
          << FormatFixed(position->Longitude, kCoordinateDecimals);
    else
      out << ',';
    out << ',' << ValueField(static_cast<double>(record.Sample.Speed)) << ','
        << ValueField(static_cast<double>(record.Sample.Course)) << ','
        << std::to_string(record.Sample.Status) << "\r\n";
  }
}

}  // namespace orvitel
