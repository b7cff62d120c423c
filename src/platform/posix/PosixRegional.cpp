#include "platform/posix/PosixRegional.h"

#include <iconv.h>
#include <langinfo.h>

#include <cstring>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

// The picture of one strftime conversion; nullptr when it has none. With the
// '-' flag the numbers lose their leading zero.
const char* ConversionPicture(char conversion, bool unpadded) {
  switch (conversion) {
    case 'd':
      return unpadded ? "d" : "dd";
    case 'e':
      return "d";
    case 'm':
      return unpadded ? "M" : "MM";
    case 'Y':
      return "yyyy";
    case 'y':
      return unpadded ? "y" : "yy";
    case 'H':
      return unpadded ? "H" : "HH";
    case 'k':
      return "H";
    case 'I':
      return unpadded ? "h" : "hh";
    case 'l':
      return "h";
    case 'M':
      return unpadded ? "m" : "mm";
    case 'S':
      return unpadded ? "s" : "ss";
    case 'p':
    case 'P':
      return "tt";
    case 'b':
    case 'h':
      return "MMM";
    case 'B':
      return "MMMM";
    case 'a':
      return "ddd";
    case 'A':
      return "dddd";
    case 'D':
      return "MM/dd/yy";
    case 'F':
      return "yyyy-MM-dd";
    case 'T':
      return "HH:mm:ss";
    case 'R':
      return "HH:mm";
    case 'r':
      return "hh:mm:ss tt";
    default:
      return nullptr;
  }
}

bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

// A literal run holding letters or quotes is quoted whole, so that the
// picture shows it as it is; a quote inside is doubled.
void AppendLiteral(std::string& out, const std::string& literal) {
  bool needsQuotes = false;
  for (char ch : literal) needsQuotes = needsQuotes || ch == '\'' || ch == '"' || IsAsciiLetter(ch);
  if (!needsQuotes) {
    out += literal;
    return;
  }
  out += '\'';
  for (char ch : literal) out += ch == '\'' ? "''" : std::string(1, ch);
  out += '\'';
}

// The locale's text in code page 1251; the fallback when it cannot be converted.
std::string ToCp1251(const char* text, const std::string& fallback) {
  if (text == nullptr) return fallback;
  const std::string value(text);
  bool ascii = true;
  for (char ch : value) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  if (ascii) return value;
  const char* codeset = nl_langinfo(CODESET);
  if (std::strcmp(codeset, "UTF-8") == 0) return Cp1251(value);
  iconv_t cd = iconv_open("CP1251", codeset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return fallback;
  std::string out(value.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(value.data());
  size_t inLeft = value.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (done == static_cast<size_t>(-1)) return fallback;
  out.resize(out.size() - outLeft);
  return out;
}

std::string Field(nl_item item, const std::string& fallback) {
  const std::string text = ToCp1251(nl_langinfo(item), fallback);
  return text.empty() ? fallback : text;
}

}  // namespace

std::string PictureFromStrftime(const std::string& format) {
  std::string out;
  std::string literal;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      literal += format[i];
      continue;
    }
    bool unpadded = false;
    size_t k = i + 1;
    // Flags, a width and the E/O modifiers change nothing a picture can show,
    // except '-', which drops the leading zero.
    while (k < format.size() && std::strchr("-_0^#", format[k]) != nullptr)
      unpadded = unpadded || format[k++] == '-';
    while (k < format.size() && format[k] >= '0' && format[k] <= '9') ++k;
    if (k < format.size() && (format[k] == 'E' || format[k] == 'O')) ++k;
    if (k >= format.size()) break;
    i = k;
    if (format[k] == '%' || format[k] == 'n' || format[k] == 't') {
      literal += format[k] == '%' ? '%' : (format[k] == 'n' ? '\n' : '\t');
      continue;
    }
    if (const char* picture = ConversionPicture(format[k], unpadded)) {
      AppendLiteral(out, literal);
      literal.clear();
      out += picture;
    }
  }
  AppendLiteral(out, literal);
  return out;
}

RegionalSettings PosixRegionalSettings() {
  RegionalSettings r = RegionalSettings::EnglishUS();
  const std::string dateFormat = PictureFromStrftime(Field(D_FMT, ""));
  if (!dateFormat.empty()) r.ShortDateFormat = dateFormat;
  const std::string timeFormat = PictureFromStrftime(Field(T_FMT, ""));
  if (!timeFormat.empty()) r.LongTimeFormat = timeFormat;
  // The separator is one byte of the code page; a locale's longer one cannot be kept.
  const std::string radix = ToCp1251(nl_langinfo(RADIXCHAR), ".");
  if (radix.size() == 1) r.DecimalSeparator = radix[0];
  // An empty designator is the locale's real value (ru_RU has none).
  r.TimeAMString = ToCp1251(nl_langinfo(AM_STR), r.TimeAMString);
  r.TimePMString = ToCp1251(nl_langinfo(PM_STR), r.TimePMString);
  const nl_item abmon[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                             ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  const nl_item mon[12] = {MON_1, MON_2, MON_3, MON_4,  MON_5,  MON_6,
                           MON_7, MON_8, MON_9, MON_10, MON_11, MON_12};
  const nl_item abday[7] = {ABDAY_1, ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7};
  const nl_item day[7] = {DAY_1, DAY_2, DAY_3, DAY_4, DAY_5, DAY_6, DAY_7};
  for (int i = 0; i < 12; ++i) {
    r.ShortMonthNames[i] = Field(abmon[i], r.ShortMonthNames[i]);
    r.LongMonthNames[i] = Field(mon[i], r.LongMonthNames[i]);
  }
  for (int i = 0; i < 7; ++i) {  // both start with Sunday
    r.ShortDayNames[i] = Field(abday[i], r.ShortDayNames[i]);
    r.LongDayNames[i] = Field(day[i], r.LongDayNames[i]);
  }
  return r;
}

}  // namespace orvitel
