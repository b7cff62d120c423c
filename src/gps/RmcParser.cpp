// $GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C
//
// Takes the UTC time and date, the status letter, the speed (knots) and the
// course from a recommended-minimum sentence. Nothing is stored unless the
// checksum and the date's length are right; a date or time that does not
// convert ends the parse where it fails, and what was reached before it is
// still stored.

#include "gps/RmcParser.h"

#include <cmath>

#include "core/Numbers.h"
#include "gps/NmeaFields.h"
#include "gps/RmcFix.h"

namespace orvitel {
namespace {

constexpr std::size_t kMinSentence = 11;
constexpr long double kKmhPerKnot = 1.852L;

enum RmcField {
  kTimeField = 1,
  kStatusField = 2,
  kLatitudeField = 3,
  kNorthSouthField = 4,
  kLongitudeField = 5,
  kEastWestField = 6,
  kSpeedField = 7,
  kCourseField = 8,
  kDateField = 9
};
constexpr std::size_t kDateLength = 6;

// Characters [first, first + count) of text (0-based), clipped to its end.
std::string Group(const std::string& text, std::size_t first, std::size_t count) {
  if (first >= text.size()) return {};
  return text.substr(first, count);
}

// A two-character group as the run-time library reads an integer; negative
// values count as failures unless allowed (some receivers send the year 1999
// as "-1", 2000 - 1).
bool ReadGroup(const std::string& text, std::size_t first, int& value,
               bool negativeAllowed = false) {
  int32_t v = 0;
  if (!TryStrToInt(Group(text, first, 2), v) || (v < 0 && !negativeAllowed)) return false;
  value = v;
  return true;
}

bool ConvertDate(const std::string& date, TDateTime& result) {
  int day, month, year;
  if (!ReadGroup(date, 0, day) || !ReadGroup(date, 2, month) || !ReadGroup(date, 4, year, true))
    return false;
  return TryEncodeDate(year + 2000, month, day, result);
}

bool ConvertTime(const std::string& time, TDateTime& result) {
  int second, minute, hour;
  if (!ReadGroup(time, 4, second) || !ReadGroup(time, 2, minute) || !ReadGroup(time, 0, hour))
    return false;
  return TryEncodeTime(hour, minute, second, 0, result);
}

// A number the program can use, or 0 as for an empty field: the speed is
// later rounded to tenths of km/h and the course to whole degrees, and a
// value beyond that (a garbled "6E17" with a good checksum) would stop every
// tick until the next sentence.
long double NumberOrZero(const std::string& text, long double roundedScale) {
  long double value = 0;
  if (!TryStrToFloat(text, value, '.') || !FitsInt64(value * roundedScale)) return 0;
  return value;
}

// "ddmm.mmmm" or "dddmm.mmmm": digits, at most one point followed by digits;
// whole degrees up to the limit, minutes below 60.
bool ReadAngle(const std::string& text, double limit, double& degrees) {
  const std::size_t point = text.find('.');
  const std::size_t whole = point == std::string::npos ? text.size() : point;
  if (whole < 3 || text.find_first_not_of("0123456789.") != std::string::npos ||
      (point != std::string::npos &&
       (point + 1 == text.size() || text.find('.', point + 1) != std::string::npos)))
    return false;
  long double value = 0;
  if (!TryStrToFloat(text, value, '.')) return false;
  const long double wholeDegrees = std::floor(value / 100);
  const long double minutes = value - wholeDegrees * 100;
  if (minutes >= 60) return false;
  degrees = static_cast<double>(wholeDegrees + minutes / 60);
  return degrees <= limit;
}

bool ReadPosition(const std::string& s, double& latitude, double& longitude) {
  const std::string ns = GetField(s, kNorthSouthField);
  const std::string ew = GetField(s, kEastWestField);
  if ((ns != "N" && ns != "S") || (ew != "E" && ew != "W")) return false;
  if (!ReadAngle(GetField(s, kLatitudeField), 90, latitude) ||
      !ReadAngle(GetField(s, kLongitudeField), 180, longitude))
    return false;
  if (ns == "S") latitude = -latitude;
  if (ew == "W") longitude = -longitude;
  return true;
}

}  // namespace

RmcParse ParseRmc(const std::string& s) {
  RmcParse parse;
  if (s.size() < kMinSentence) return parse;
  parse.Outcome = RmcOutcome::BadChecksum;
  if (!ChecksumMatches(s)) return parse;
  const bool valid = GetField(s, kStatusField) == "A";
  const std::string time = GetField(s, kTimeField);
  const std::string date = GetField(s, kDateField);
  const std::string speed = GetField(s, kSpeedField);
  const std::string course = GetField(s, kCourseField);
  parse.Outcome = RmcOutcome::ShortDate;
  if (date.size() != kDateLength) return parse;

  parse.ReachedStatus = true;
  parse.Valid = valid;
  parse.Outcome = RmcOutcome::BadDateTime;
  if (!ConvertDate(date, parse.Date)) return parse;
  parse.HasDate = true;
  if (!ConvertTime(time, parse.TimeOfDay)) return parse;
  parse.HasTime = true;
  parse.Speed = NumberOrZero(speed, kKmhPerKnot * 10) * kKmhPerKnot;
  parse.Course = NumberOrZero(course, 1);
  parse.HasPosition = ReadPosition(s, parse.Latitude, parse.Longitude);
  parse.Outcome = RmcOutcome::Complete;
  return parse;
}

}  // namespace orvitel
