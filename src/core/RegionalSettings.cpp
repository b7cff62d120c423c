#include "core/RegionalSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

// Digits kept by the general number format.
constexpr int kGeneralPrecision = 15;
// Values below 10^kSmallestFixedExponent in magnitude are written in scientific form.
constexpr int kSmallestFixedExponent = -5;

// As "%0*d" writes it. The fields of a date and a time are never negative;
// they are written here digit by digit, which the status labels and texts
// of every tick would otherwise send through the whole of snprintf.
void AppendNumber(std::string& out, int value, int width) {
  if (value < 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    out += buf;
    return;
  }
  char digits[16];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  if (width > count) out.append(static_cast<size_t>(width - count), '0');
  while (count > 0) out += digits[--count];
}

size_t RunLength(const std::string& picture, size_t pos) {
  size_t end = pos;
  while (end < picture.size() && picture[end] == picture[pos]) ++end;
  return end - pos;
}

// A quoted literal starting at pos (the opening quote). In single quotes two
// quotes stand for one, as outside them. Returns the position after it; an
// unclosed quote runs to the end of the picture.
size_t AppendQuoted(const std::string& picture, size_t pos, std::string& out) {
  const char quote = picture[pos];
  size_t i = pos + 1;
  while (i < picture.size()) {
    if (picture[i] == quote) {
      if (quote == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      return i + 1;
    }
    out += picture[i++];
  }
  return i;
}

}  // namespace

RegionalSettings RegionalSettings::EnglishUS() { return RegionalSettings{}; }

RegionalSettings RegionalSettings::Russian() {
  RegionalSettings r;
  r.ShortDateFormat = "dd.MM.yyyy";
  r.LongTimeFormat = "H:mm:ss";
  r.DecimalSeparator = ',';
  r.TimeAMString.clear();
  r.TimePMString.clear();
  // The nominative names the user locale reports for its month and day name fields.
  const char* shortMonths[12] = {"янв", "фев", "мар", "апр", "май", "июн",
                                 "июл", "авг", "сен", "окт", "ноя", "дек"};
  const char* longMonths[12] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
  const char* shortDays[7] = {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"};
  const char* longDays[7] = {"воскресенье", "понедельник", "вторник", "среда",
                             "четверг",     "пятница",     "суббота"};
  for (int i = 0; i < 12; ++i) {
    r.ShortMonthNames[i] = Cp1251(shortMonths[i]);
    r.LongMonthNames[i] = Cp1251(longMonths[i]);
  }
  for (int i = 0; i < 7; ++i) {
    r.ShortDayNames[i] = Cp1251(shortDays[i]);
    r.LongDayNames[i] = Cp1251(longDays[i]);
  }
  return r;
}

std::string FormatDateTimePicture(const std::string& picture, TDateTime value,
                                  const RegionalSettings& regional) {
  const CivilDateTime c = DecodeDateTime(value);
  const int hour12 = c.Hour % 12 == 0 ? 12 : c.Hour % 12;
  const std::string& designator = c.Hour < 12 ? regional.TimeAMString : regional.TimePMString;
  std::string out;
  size_t i = 0;
  while (i < picture.size()) {
    const char ch = picture[i];
    if (ch == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
      out += '\'';
      i += 2;
      continue;
    }
    if (ch == '\'' || ch == '"') {
      i = AppendQuoted(picture, i, out);
      continue;
    }
    const size_t n = RunLength(picture, i);
    switch (ch) {
      case 'd':
        if (n <= 2)
          AppendNumber(out, c.Day, static_cast<int>(n));
        else
          out += (n == 3 ? regional.ShortDayNames : regional.LongDayNames)[c.DayOfWeek - 1];
        break;
      case 'M':
        if (n <= 2)
          AppendNumber(out, c.Month, static_cast<int>(n));
        else
          out += (n == 3 ? regional.ShortMonthNames : regional.LongMonthNames)[c.Month - 1];
        break;
      case 'y':
        if (n <= 2)
          AppendNumber(out, c.Year % 100, static_cast<int>(n));
        else
          AppendNumber(out, c.Year, 4);
        break;
      case 'h':
        AppendNumber(out, hour12, n >= 2 ? 2 : 1);
        break;
      case 'H':
        AppendNumber(out, c.Hour, n >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendNumber(out, c.Minute, n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, c.Second, n >= 2 ? 2 : 1);
        break;
      case 't':
        if (n == 1)
          out += designator.substr(0, 1);
        else
          out += designator;
        break;
      default:
        out.append(n, ch);
        break;
    }
    i += n;
  }
  return out;
}

std::string DateToStr(TDateTime value, const RegionalSettings& regional) {
  return FormatDateTimePicture(regional.ShortDateFormat, value, regional);
}

std::string TimeToStr(TDateTime value, const RegionalSettings& regional) {
  return FormatDateTimePicture(regional.LongTimeFormat, value, regional);
}

std::string DateTimeToStr(TDateTime value, const RegionalSettings& regional) {
  const CivilDateTime c = DecodeDateTime(value);
  std::string text = DateToStr(value, regional);
  if (c.Hour != 0 || c.Minute != 0 || c.Second != 0) text += ' ' + TimeToStr(value, regional);
  return text;
}

std::string FloatToStr(long double value, const RegionalSettings& regional) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";  // -0 too

  // d.dddddddddddddde±x: the value rounded to the kept digits, so that the
  // choice of form below sees the rounded exponent (9.9999999999999999 is 10).
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*Le", kGeneralPrecision - 1, value);
  const std::string_view text(buf);
  const bool negative = text[0] == '-';
  const size_t mantissaStart = negative ? 1 : 0;
  const size_t ePos = text.find('e');
  std::string digits;
  // snprintf writes the process locale's decimal point, a comma under some.
  for (size_t i = mantissaStart; i < ePos; ++i)
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(buf + ePos + 1);

  std::string out = negative ? "-" : "";
  if (exponent < kSmallestFixedExponent || exponent >= kGeneralPrecision) {
    out += digits[0];
    if (digits.size() > 1) {
      out += regional.DecimalSeparator;
      out += digits.substr(1);
    }
    out += 'E';
    out += std::to_string(exponent);
  } else if (exponent < 0) {
    out += '0';
    out += regional.DecimalSeparator;
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole);
      out += regional.DecimalSeparator;
      out += digits.substr(whole);
    }
  }
  return out;
}

}  // namespace orvitel
