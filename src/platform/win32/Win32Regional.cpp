#include "platform/win32/Win32Regional.h"

#include <windows.h>

namespace orvitel {
namespace {

constexpr int kLocaleTextSize = 256;

// The locale's text for the field, or the fallback when it is missing or empty.
std::string LocaleText(LCTYPE field, const std::string& fallback) {
  char buffer[kLocaleTextSize] = {};
  const int length = GetLocaleInfoA(LOCALE_USER_DEFAULT, field, buffer, kLocaleTextSize);
  if (length <= 1) return fallback;  // the length counts the terminating NUL
  return std::string(buffer);
}

}  // namespace

RegionalSettings Win32RegionalSettings() {
  RegionalSettings r = RegionalSettings::EnglishUS();
  r.ShortDateFormat = LocaleText(LOCALE_SSHORTDATE, r.ShortDateFormat);
  r.LongTimeFormat = LocaleText(LOCALE_STIMEFORMAT, r.LongTimeFormat);
  r.DecimalSeparator = LocaleText(LOCALE_SDECIMAL, std::string(1, r.DecimalSeparator))[0];
  // An empty designator is a real value (ru-RU has none), not a failure.
  char designator[kLocaleTextSize] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S1159, designator, kLocaleTextSize) > 0)
    r.TimeAMString = designator;
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_S2359, designator, kLocaleTextSize) > 0)
    r.TimePMString = designator;
  for (int i = 0; i < 12; ++i) {
    r.ShortMonthNames[i] = LocaleText(LOCALE_SABBREVMONTHNAME1 + i, r.ShortMonthNames[i]);
    r.LongMonthNames[i] = LocaleText(LOCALE_SMONTHNAME1 + i, r.LongMonthNames[i]);
  }
  // The locale's day fields start with Monday; ours with Sunday.
  for (int i = 0; i < 7; ++i) {
    const int ours = (i + 1) % 7;
    r.ShortDayNames[ours] = LocaleText(LOCALE_SABBREVDAYNAME1 + i, r.ShortDayNames[ours]);
    r.LongDayNames[ours] = LocaleText(LOCALE_SDAYNAME1 + i, r.LongDayNames[ours]);
  }
  return r;
}

}  // namespace orvitel
