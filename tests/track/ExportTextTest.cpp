#include <gtest/gtest.h>

#include <clocale>
#include <iostream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "track/CsvWriter.h"
#include "track/ExportText.h"
#include "track/GpxWriter.h"

namespace orvitel {
namespace {

using testing::May17;
using testing::Point;

TEST(ExportText, NumbersWithAPointAndTheirDecimals) {
  struct Row {
    double value;
    int decimals;
    const char* fixed;
    const char* trimmed;
  };
  const Row rows[] = {
      {55.7558, 9, "55.755800000", "55.7558"},
      {-151.2093, 9, "-151.209300000", "-151.2093"},
      {271, 6, "271.000000", "271"},
      {12.3 / 3.6, 6, "3.416667", "3.416667"},
      {0.0000004, 6, "0.000000", "0"},
      {-0.0000004, 6, "-0.000000", "0"},
      {1e21, 1, "1000000000000000000000.0", "1000000000000000000000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FormatFixed(row.value, row.decimals), row.fixed) << row.value;
    EXPECT_EQ(FormatTrimmed(row.value, row.decimals), row.trimmed) << row.value;
  }
}

TEST(ExportText, IsoTimesWithinTheCalendar) {
  struct Row {
    TDateTime value;
    const char* whenNotWhole;  // nullptr: outside the calendar
    const char* always;
  };
  const Row rows[] = {
      {May17(13, 45, 1), "2024-05-17T13:45:01", "2024-05-17T13:45:01.000"},
      {May17(13, 45, 1, 7), "2024-05-17T13:45:01.007", "2024-05-17T13:45:01.007"},
      {May17(23, 59, 59, 999) + 0.4 / 86400000, "2024-05-17T23:59:59.999",
       "2024-05-17T23:59:59.999"},
      {May17(23, 59, 59, 999) + 0.6 / 86400000, "2024-05-18T00:00:00", "2024-05-18T00:00:00.000"},
      {1.0 / 86400000, "1899-12-30T00:00:00.001", "1899-12-30T00:00:00.001"},
      {-1, nullptr, nullptr},
      {0, nullptr, nullptr},
      {0.2 / 86400000, nullptr, nullptr},
      {2958466.0, nullptr, nullptr},
  };
  for (const Row& row : rows) {
    const auto ms = CalendarMilliseconds(row.value);
    if (row.whenNotWhole == nullptr) {
      EXPECT_FALSE(ms.has_value()) << row.value;
      continue;
    }
    ASSERT_TRUE(ms.has_value()) << row.value;
    EXPECT_EQ(FormatIsoTime(*ms, Fraction::WhenNotWhole), row.whenNotWhole);
    EXPECT_EQ(FormatIsoTime(*ms, Fraction::Always), row.always);
  }
}

// A numeric punctuation that groups thousands and writes a decimal comma.
struct CommaPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ' '; }
  std::string do_grouping() const override { return "\3"; }
};

// What a Russian desktop would give the process: neither the stream's locale,
// the global C++ locale nor the C locale may reach the numbers.
TEST(ExportText, WritersIgnoreACommaDecimalLocale) {
  const std::vector<TGpsDataType> drive = {
      Point(May17(10, 45, 1), GeoPosition{55.7558, 37.6173}, 1234.5, 271),
      Point(May17(10, 45, 2, 500), GeoPosition{-33.86882, -151.2093}, 12.3, 359.6)};
  std::ostringstream gpx, csv;
  WriteGpx(gpx, drive);
  WriteCsv(csv, drive);

  const std::locale comma(std::locale::classic(), new CommaPunctuation);
  const std::locale previous = std::locale::global(comma);
  const std::string cPrevious = std::setlocale(LC_ALL, nullptr);
  bool cLocaleSet = false;
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "Russian_Russia.1251", "de_DE.UTF-8"})
    if (std::setlocale(LC_ALL, name) != nullptr) {
      cLocaleSet = true;
      break;
    }
  std::ostringstream gpxComma, csvComma;
  gpxComma.imbue(comma);
  csvComma.imbue(comma);
  WriteGpx(gpxComma, drive);
  WriteCsv(csvComma, drive);
  std::setlocale(LC_ALL, cPrevious.c_str());
  std::locale::global(previous);

  EXPECT_EQ(gpxComma.str(), gpx.str());
  EXPECT_EQ(csvComma.str(), csv.str());
  EXPECT_NE(gpx.str().find("lat=\"55.755800000\""), std::string::npos);
  EXPECT_NE(csv.str().find(",1234.5,"), std::string::npos);
  if (!cLocaleSet) std::cout << "no comma-decimal C locale here; the C++ locales were checked\n";
}

}  // namespace
}  // namespace orvitel
