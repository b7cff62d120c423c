#pragma once
// The user's regional settings and the date, time and number texts made with
// them. Pictures use the Windows letters: d dd ddd dddd M MM MMM MMMM y yy
// yyyy h hh H HH m mm s ss t tt; text in single or double quotes is literal,
// every other character too.

#include <array>
#include <string>

#include "core/DateTime.h"

namespace orvitel {

struct RegionalSettings {
  std::string ShortDateFormat = "M/d/yyyy";
  std::string LongTimeFormat = "h:mm:ss tt";
  char DecimalSeparator = '.';
  std::string TimeAMString = "AM";
  std::string TimePMString = "PM";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  // Sunday first.
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};

  // en-US as Windows has it: M/d/yyyy, h:mm:ss tt, '.'.
  static RegionalSettings EnglishUS();
  // ru-RU as Windows has it: dd.MM.yyyy, H:mm:ss, ','; names in code page 1251.
  static RegionalSettings Russian();
};

// The value formatted with a picture of the letters above.
std::string FormatDateTimePicture(const std::string& picture, TDateTime value,
                                  const RegionalSettings& regional);
// Short date.
std::string DateToStr(TDateTime value, const RegionalSettings& regional);
// Long time.
std::string TimeToStr(TDateTime value, const RegionalSettings& regional);
// Short date, a blank and the long time; the date alone when hours, minutes
// and seconds are all zero.
std::string DateTimeToStr(TDateTime value, const RegionalSettings& regional);

// The general number format: at most 15 significant digits, no trailing
// zeros, the locale's separator; scientific only for non-zero values below
// 0.00001 in magnitude or with more than 15 digits before the separator.
std::string FloatToStr(long double value, const RegionalSettings& regional);

}  // namespace orvitel
