// $GNGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B
// $GNGNS,092725.00,4717.11399,N,00833.91590,E,AAN,08,1.01,499.6,48.0,,,V*1E
//
// The satellites in use, the HDOP, the altitude above mean sea level and,
// in GGA, the fix quality digit. Both sentences put the satellites, HDOP
// and altitude in fields 7, 8 and 9; GGA alone names the altitude's unit
// (field 10, metres) and the quality (field 6), GNS gives one mode letter
// per constellation instead. A field that is empty or malformed gives no
// value; the others still count.

#include "gps/GgaParser.h"

#include <cmath>

#include "core/Numbers.h"
#include "gps/NmeaFields.h"

namespace orvitel {
namespace {

enum Field {
  kTimeField = 1,
  kQualityField = 6,
  kSatellitesField = 7,
  kHdopField = 8,
  kAltitudeField = 9,
  kAltitudeUnitField = 10
};

constexpr int32_t kMostSatellites = 99;  // two digits
constexpr int32_t kHighestQuality = 8;   // simulation
// Well beyond any receiver's reach, so that a garbled field with a good
// checksum does not pass as a height.
constexpr double kAltitudeLimit = 100000;
constexpr double kHdopLimit = 100;

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::optional<int32_t> WholeField(const std::string& text, int32_t most) {
  int32_t value = 0;
  if (!AllDigits(text) || text.size() > 2 || !TryStrToInt(text, value) || value > most)
    return std::nullopt;
  return value;
}

// Digits with an optional point and fraction, and a sign where allowed.
std::optional<double> DecimalField(const std::string& text, bool signAllowed, double limit) {
  std::string digits = text;
  if (signAllowed && !digits.empty() && digits[0] == '-') digits.erase(0, 1);
  const std::size_t point = digits.find('.');
  const std::string whole = digits.substr(0, point);
  const std::string fraction = point == std::string::npos ? "0" : digits.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) return std::nullopt;
  long double value = 0;
  if (!TryStrToFloat(text, value, '.') || !(std::fabs(value) < limit)) return std::nullopt;
  return static_cast<double>(value);
}

std::optional<TDateTime> TimeField(const std::string& time) {
  int32_t hour = 0, minute = 0, second = 0;
  if (time.size() < 6 || !AllDigits(time.substr(0, 6)) || !TryStrToInt(time.substr(0, 2), hour) ||
      !TryStrToInt(time.substr(2, 2), minute) || !TryStrToInt(time.substr(4, 2), second))
    return std::nullopt;
  TDateTime value = 0;
  if (!TryEncodeTime(hour, minute, second, 0, value)) return std::nullopt;
  return value;
}

GgaValues CommonFields(const std::string& s) {
  GgaValues values;
  values.TimeOfDay = TimeField(GetField(s, kTimeField));
  values.Satellites = WholeField(GetField(s, kSatellitesField), kMostSatellites);
  values.Hdop = DecimalField(GetField(s, kHdopField), false, kHdopLimit);
  values.Altitude = DecimalField(GetField(s, kAltitudeField), true, kAltitudeLimit);
  return values;
}

}  // namespace

std::optional<GgaValues> ParseGga(const std::string& s) {
  if (!ChecksumMatches(s)) return std::nullopt;
  GgaValues values = CommonFields(s);
  values.FixQuality = WholeField(GetField(s, kQualityField), kHighestQuality);
  if (GetField(s, kAltitudeUnitField) != "M") values.Altitude.reset();
  return values;
}

std::optional<GgaValues> ParseGns(const std::string& s) {
  if (!ChecksumMatches(s)) return std::nullopt;
  return CommonFields(s);
}

}  // namespace orvitel
