#include "track/GpxWriter.h"

#include <cmath>
#include <optional>
#include <string>

#include "track/ExportText.h"

namespace orvitel {
namespace {

// Speed and course go in the track point extension of the common GPS
// makers' schema, which every GPX reader that shows speed understands.
constexpr char kHeader[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"Orvitel\"\n"
    "  xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
    "  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
    "  xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
    "  xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "
    "http://www.topografix.com/GPX/1/1/gpx.xsd "
    "http://www.garmin.com/xmlschemas/TrackPointExtension/v2 "
    "http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd\">\n"
    "  <trk>\n";
constexpr char kFooter[] = "  </trk>\n</gpx>\n";

constexpr int kCoordinateDecimals = 9;  // about a millimetre
constexpr int kAltitudeDecimals = 3;
constexpr int kHdopDecimals = 2;
// GGA's quality digit for a differential fix, GPX's "dgps"; the other
// digits have no GPX name that means the same.
constexpr int32_t kDifferentialQuality = 2;
constexpr int kSpeedDecimals = 6;
constexpr int kCourseDecimals = 6;
constexpr double kKmPerHourInMetresPerSecond = 3.6;
constexpr double kFullCircle = 360.0;

// Metres per second; nothing for a value no GPX reader would take.
std::optional<std::string> SpeedText(double kmPerHour) {
  if (!std::isfinite(kmPerHour) || kmPerHour < 0) return std::nullopt;
  return FormatTrimmed(kmPerHour / kKmPerHourInMetresPerSecond, kSpeedDecimals);
}

// Degrees in 0 <= course < 360, as the schemas want; a heading of 360 is 0.
std::optional<std::string> CourseText(double heading) {
  if (!std::isfinite(heading)) return std::nullopt;
  double course = std::fmod(heading, kFullCircle);
  if (course < 0) course += kFullCircle;
  std::string text = FormatTrimmed(course, kCourseDecimals);
  if (text == "360") text = "0";
  return text;
}

// A value of the record's receiver extras, when it holds them.
std::optional<std::string> DecimalText(const TGpsDataType& record,
                                       const std::optional<double>& value, int decimals) {
  if (!record.HoldsExtras || !value || !std::isfinite(*value)) return std::nullopt;
  return FormatTrimmed(*value, decimals);
}

// The elements of GPX 1.1's point in their schema's order: ele, time, ...,
// fix, sat, hdop, ..., extensions.
void WritePoint(std::ostream& out, const TGpsDataType& record, const GeoPosition& position,
                const std::optional<int64_t>& time) {
  out << "      <trkpt lat=\"" << FormatFixed(position.Latitude, kCoordinateDecimals) << "\" lon=\""
      << FormatFixed(position.Longitude, kCoordinateDecimals) << "\">\n";
  const GpsSample& sample = record.Sample;
  if (const auto ele = DecimalText(record, sample.Altitude, kAltitudeDecimals))
    out << "        <ele>" << *ele << "</ele>\n";
  if (time) out << "        <time>" << FormatIsoTime(*time, Fraction::WhenNotWhole) << "Z</time>\n";
  if (record.HoldsExtras && sample.FixQuality == kDifferentialQuality)
    out << "        <fix>dgps</fix>\n";
  if (record.HoldsExtras && sample.Satellites && *sample.Satellites >= 0)
    out << "        <sat>" << *sample.Satellites << "</sat>\n";
  if (const auto hdop = DecimalText(record, sample.Hdop, kHdopDecimals))
    out << "        <hdop>" << *hdop << "</hdop>\n";
  const auto speed = SpeedText(static_cast<double>(record.Sample.Speed));
  const auto course = CourseText(static_cast<double>(record.Sample.Course));
  if (speed || course) {
    out << "        <extensions>\n          <gpxtpx:TrackPointExtension>\n";
    if (speed) out << "            <gpxtpx:speed>" << *speed << "</gpxtpx:speed>\n";
    if (course) out << "            <gpxtpx:course>" << *course << "</gpxtpx:course>\n";
    out << "          </gpxtpx:TrackPointExtension>\n        </extensions>\n";
  }
  out << "      </trkpt>\n";
}

}  // namespace

// A record whose GPS time is zero (no fix yet) or beyond the calendar keeps
// its place in the track without a <time>; it neither starts nor ends a
// segment, which the GPS times of the points around it decide.
void WriteGpx(std::ostream& out, std::span<const TGpsDataType> records) {
  out << kHeader;
  bool segmentOpen = false;
  std::optional<int64_t> lastTime;
  for (const TGpsDataType& record : records) {
    const std::optional<GeoPosition>& position = record.Sample.Position;
    if (!position) continue;
    const std::optional<int64_t> time = CalendarMilliseconds(record.Sample.GpsTime);
    const bool gap =
        time && lastTime && (*time - *lastTime > kGpxSegmentGapMs || *time < *lastTime);
    if (segmentOpen && gap) {
      out << "    </trkseg>\n";
      segmentOpen = false;
    }
    if (!segmentOpen) {
      out << "    <trkseg>\n";
      segmentOpen = true;
    }
    WritePoint(out, record, *position, time);
    if (time) lastTime = time;
  }
  if (segmentOpen) out << "    </trkseg>\n";
  out << kFooter;
}

}  // namespace orvitel
