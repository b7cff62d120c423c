#include "track/CsvWriter.h"

#include <algorithm>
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
constexpr char kHeader[] = "local_time,gps_time,latitude,longitude,speed_kmh,course,status";
// Only when a record holds the receiver's extras, so that the lines of
// records without them stay as they always were.
constexpr char kExtrasHeader[] = ",satellites,hdop,altitude_m,fix_quality";
constexpr int kCoordinateDecimals = 9;
constexpr int kValueDecimals = 6;

std::string TimeField(TDateTime value, const char* zone) {
  const std::optional<int64_t> ms = CalendarMilliseconds(value);
  return ms ? FormatIsoTime(*ms, Fraction::Always) + zone : std::string();
}

std::string ValueField(double value) {
  return std::isfinite(value) ? FormatTrimmed(value, kValueDecimals) : std::string();
}

std::string CountField(const std::optional<int32_t>& value) {
  return value ? std::to_string(*value) : std::string();
}

std::string ExtrasFields(const TGpsDataType& record) {
  if (!record.HoldsExtras) return ",,,";
  const GpsSample& s = record.Sample;
  return CountField(s.Satellites) + ',' + (s.Hdop ? ValueField(*s.Hdop) : "") + ',' +
         (s.Altitude ? ValueField(*s.Altitude) : "") + ',' + CountField(s.FixQuality);
}

}  // namespace

void WriteCsv(std::ostream& out, std::span<const TGpsDataType> records) {
  const bool extras = std::any_of(records.begin(), records.end(),
                                  [](const TGpsDataType& record) { return record.HoldsExtras; });
  out << kHeader << (extras ? kExtrasHeader : "") << "\r\n";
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
        << std::to_string(record.Sample.Status);
    if (extras) out << ',' << ExtrasFields(record);
    out << "\r\n";
  }
}

}  // namespace orvitel
