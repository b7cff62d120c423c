#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "core/Cp1251.h"
#include "core/RegionalSettings.h"

namespace orvitel {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  TDateTime date = 0;
  TDateTime time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, ms, time));
  return date < 0 ? date - time : date + time;
}

struct PictureRow {
  const char* legend;
  const char* picture;
  bool russian;
  TDateTime value;
  const char* expected;  // UTF-8; Cyrillic converted before comparing
};

TEST(FormatDateTimePicture, EveryLetterInBothLocales) {
  // Saturday 2025-03-05 14:07:09; 1:02:03 in the night of 2009-11-01 (Sunday).
  const TDateTime afternoon = At(2025, 3, 5, 14, 7, 9);
  const TDateTime night = At(2009, 11, 1, 1, 2, 3);
  const PictureRow rows[] = {
      {"day, month, year numbers", "d dd M MM y yy yyyy", false, afternoon, "5 05 3 03 25 25 2025"},
      {"year 2009 short forms", "y yy", false, night, "9 09"},
      {"five y read as the full year", "yyyyy", false, night, "2009"},
      {"a year before 1000 padded to four digits", "yyyy y", false, At(25, 1, 2, 0, 0, 0),
       "0025 25"},
      {"day names", "ddd dddd", false, afternoon, "Wed Wednesday"},
      {"day names, Sunday", "ddd dddd", false, night, "Sun Sunday"},
      {"month names", "MMM MMMM", false, night, "Nov November"},
      {"hours 12 and 24, afternoon", "h hh H HH", false, afternoon, "2 02 14 14"},
      {"hours 12 and 24, night", "h hh H HH", false, night, "1 01 1 01"},
      {"minutes and seconds", "m mm s ss", false, night, "2 02 3 03"},
      {"designator, afternoon", "t tt", false, afternoon, "P PM"},
      {"designator, night", "t tt", false, night, "A AM"},
      {"long time en-US", "h:mm:ss tt", false, afternoon, "2:07:09 PM"},
      {"Russian names", "ddd dddd MMM MMMM", true, night, "Вс воскресенье ноя Ноябрь"},
      {"Russian has no designator", "H:mm:ss tt", true, afternoon, "14:07:09 "},
      {"single-quoted literal", "'day' d 'of' M", false, afternoon, "day 5 of 3"},
      {"double-quoted literal", "\"hh\" h", false, afternoon, "hh 2"},
      {"two single quotes make one", "d''M 'it''s'", false, afternoon, "5'3 it's"},
      {"unclosed quote runs to the end", "d 'MM", false, afternoon, "5 MM"},
      {"other characters are literal", "D/Y-Q H", false, afternoon, "D/Y-Q 14"},
      {"empty picture", "", false, afternoon, ""},
  };
  for (const PictureRow& row : rows) {
    const RegionalSettings regional =
        row.russian ? RegionalSettings::Russian() : RegionalSettings::EnglishUS();
    EXPECT_EQ(FormatDateTimePicture(row.picture, row.value, regional), Cp1251(row.expected))
        << row.legend;
  }
}

struct DateTimeRow {
  const char* legend;
  TDateTime value;
  const char* english;
  const char* russian;
};

TEST(DateTimeToStr, ShortDateBlankLongTimeOrDateAlone) {
  const DateTimeRow rows[] = {
      {"afternoon", At(2025, 3, 5, 14, 7, 9), "3/5/2025 2:07:09 PM", "05.03.2025 14:07:09"},
      {"midnight: the date alone", At(2025, 3, 5, 0, 0, 0), "3/5/2025", "05.03.2025"},
      {"first second after midnight", At(2025, 3, 5, 0, 0, 1), "3/5/2025 12:00:01 AM",
       "05.03.2025 0:00:01"},
      {"noon is 12 PM", At(2025, 3, 5, 12, 0, 0), "3/5/2025 12:00:00 PM", "05.03.2025 12:00:00"},
      {"milliseconds alone still count as midnight", At(2025, 3, 5, 0, 0, 0, 400), "3/5/2025",
       "05.03.2025"},
      {"999.6 ms rounds up into the next second", At(2025, 3, 5, 23, 59, 59, 999) + 0.6 / 86400000,
       "3/6/2025", "06.03.2025"},
      {"the base day", 0, "12/30/1899", "30.12.1899"},
      // Before the base, the date is that of the whole days and the time the fraction's magnitude.
      {"negative value", -1.25, "12/29/1899 6:00:00 AM", "29.12.1899 6:00:00"},
  };
  for (const DateTimeRow& row : rows) {
    EXPECT_EQ(DateTimeToStr(row.value, RegionalSettings::EnglishUS()), row.english) << row.legend;
    EXPECT_EQ(DateTimeToStr(row.value, RegionalSettings::Russian()), row.russian) << row.legend;
  }
  const TDateTime t = At(2025, 3, 5, 9, 7, 9);
  EXPECT_EQ(DateToStr(t, RegionalSettings::Russian()), "05.03.2025");
  EXPECT_EQ(TimeToStr(t, RegionalSettings::Russian()), "9:07:09");
  EXPECT_EQ(TimeToStr(t, RegionalSettings::EnglishUS()), "9:07:09 AM");
}

struct FloatRow {
  const char* legend;
  long double value;
  char separator;
  const char* expected;
};

TEST(FloatToStr, GeneralFormat) {
  const FloatRow rows[] = {
      {"whole value has no separator", 2, '.', "2"},
      {"comma locale", 2.5L, ',', "2,5"},
      {"point locale", 2.5L, '.', "2.5"},
      {"one decimal", 12.3L, '.', "12.3"},
      {"product rounded to 15 digits first", 10.0L * 1.852L, '.', "18.52"},
      {"the double nearest 0.1 stays 0.1", 0.1, ',', "0,1"},
      {"zero", 0, '.', "0"},
      {"negative zero", -0.0L, '.', "0"},
      {"negative fraction", -0.5L, ',', "-0,5"},
      {"smallest fixed magnitude", 0.00001L, '.', "0.00001"},
      {"below it: scientific", 0.000001L, '.', "1E-6"},
      {"scientific with mantissa", 0.0000015L, ',', "1,5E-6"},
      {"negative scientific", -0.0000025L, '.', "-2.5E-6"},
      {"15 digits before the separator", 100000000000000.0L, '.', "100000000000000"},
      {"16 digits before the separator", 1e15L, '.', "1E15"},
      {"1e16", 1e16L, '.', "1E16"},
      {"1e20", 1e20L, '.', "1E20"},
      {"18 digits cut to 15", 123456789012345678.0L, '.', "1.23456789012346E17"},
      {"rounding carries into a new digit", 9.9999999999999999L, '.', "10"},
      {"15 significant digits kept", 1.23456789012345L, '.', "1.23456789012345"},
      {"16th digit rounded", 0.12345678901234567L, '.', "0.123456789012346"},
      {"large whole", 123456789012345.0L, ',', "123456789012345"},
  };
  for (const FloatRow& row : rows) {
    RegionalSettings regional;
    regional.DecimalSeparator = row.separator;
    EXPECT_EQ(FloatToStr(row.value, regional), row.expected) << row.legend;
  }
}

// The program runs under the user's C locale, whose decimal point may be a comma.
TEST(FloatToStr, IgnoresTheProcessLocalesDecimalPoint) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "ru_RU.UTF-8 missing";
  RegionalSettings regional;
  const std::string point = FloatToStr(20.5L, regional);
  const std::string small = FloatToStr(0.0000015L, regional);
  regional.DecimalSeparator = ',';
  const std::string comma = FloatToStr(-1234.125L, regional);
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(point, "20.5");
  EXPECT_EQ(small, "1.5E-6");
  EXPECT_EQ(comma, "-1234,125");
}

TEST(FloatToStr, NotANumberAndInfinityDoNotCrash) {
  const RegionalSettings regional;
  EXPECT_EQ(FloatToStr(NAN, regional), "NAN");
  EXPECT_EQ(FloatToStr(INFINITY, regional), "INF");
  EXPECT_EQ(FloatToStr(-INFINITY, regional), "-INF");
}

}  // namespace
}  // namespace orvitel
