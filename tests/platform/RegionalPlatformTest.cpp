// The user's regional settings as the platform reports them. When
// ORVITEL_EXPECT_LOCALE is set (ru or en), the run was started under that
// locale and the formats must be the ones it has.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "core/RegionalSettings.h"

#ifdef _WIN32
#include "platform/win32/Win32Regional.h"
#else
#include "platform/posix/PosixRegional.h"
#endif

namespace orvitel {
namespace {

RegionalSettings UserSettings() {
#ifdef _WIN32
  return Win32RegionalSettings();
#else
  // As the program does at start; put back afterwards for the other tests.
  std::setlocale(LC_ALL, "");
  RegionalSettings regional = PosixRegionalSettings();
  std::setlocale(LC_ALL, "C");
  return regional;
#endif
}

TEST(UserRegionalSettings, EveryFieldIsFilled) {
  const RegionalSettings r = UserSettings();
  EXPECT_FALSE(r.ShortDateFormat.empty());
  EXPECT_FALSE(r.LongTimeFormat.empty());
  EXPECT_TRUE(r.DecimalSeparator == '.' || r.DecimalSeparator == ',') << r.DecimalSeparator;
  for (const std::string& name : r.ShortMonthNames) EXPECT_FALSE(name.empty());
  for (const std::string& name : r.LongMonthNames) EXPECT_FALSE(name.empty());
  for (const std::string& name : r.ShortDayNames) EXPECT_FALSE(name.empty());
  for (const std::string& name : r.LongDayNames) EXPECT_FALSE(name.empty());
  // Whatever the formats, a date and a time come out as some text.
  EXPECT_FALSE(DateTimeToStr(45731.5, r).empty());
}

TEST(UserRegionalSettings, MatchTheLocaleTheRunWasStartedIn) {
  const char* expected = std::getenv("ORVITEL_EXPECT_LOCALE");
  if (expected == nullptr) GTEST_SKIP() << "ORVITEL_EXPECT_LOCALE not set";
  const RegionalSettings r = UserSettings();
  const TDateTime afternoon = 45721.0 + 14.0 / 24 + 7.0 / 1440 + 9.0 / 86400;  // 2025-03-05
  const std::string text = DateTimeToStr(afternoon, r);
  if (std::string(expected) == "ru") {
    EXPECT_EQ(r.ShortDateFormat, "dd.MM.yyyy");
    EXPECT_TRUE(r.LongTimeFormat == "H:mm:ss" || r.LongTimeFormat == "HH:mm:ss")
        << r.LongTimeFormat;
    EXPECT_EQ(r.DecimalSeparator, ',');
    EXPECT_EQ(text, "05.03.2025 14:07:09");
    EXPECT_EQ(FloatToStr(2.5L, r), "2,5");
  } else {
    EXPECT_EQ(r.DecimalSeparator, '.');
    EXPECT_TRUE(text.ends_with("2:07:09 PM")) << text;
    EXPECT_EQ(FloatToStr(2.5L, r), "2.5");
  }
}

#ifndef _WIN32
struct StrftimeRow {
  const char* format;
  const char* picture;
};

TEST(PictureFromStrftime, ConvertsConversionsAndQuotesLiteralLetters) {
  const StrftimeRow rows[] = {
      {"%d.%m.%Y", "dd.MM.yyyy"},
      {"%m/%d/%y", "MM/dd/yy"},
      {"%H:%M:%S", "HH:mm:ss"},
      {"%I:%M:%S %p", "hh:mm:ss tt"},
      {"%e %b %B %a %A", "d MMM MMMM ddd dddd"},
      {"%D", "MM/dd/yy"},
      {"%T", "HH:mm:ss"},
      {"%R", "HH:mm"},
      {"%r", "hh:mm:ss tt"},
      {"%-d.%-m.%Y", "d.M.yyyy"},
      {"%Ey %OH", "yy HH"},
      {"%Y年%m月", "yyyy年MM月"},
      {"%d de %B", "dd' de 'MMMM"},
      {"it's %H", "'it''s 'HH"},
      {"%H%n%t", "HH\n\t"},
      {"100%% %Z", "100% "},
      {"%", ""},
  };
  for (const StrftimeRow& row : rows)
    EXPECT_EQ(PictureFromStrftime(row.format), row.picture) << row.format;
}
#endif

}  // namespace
}  // namespace orvitel
