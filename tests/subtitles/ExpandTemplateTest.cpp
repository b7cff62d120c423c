#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

#include "core/Cp1251.h"
#include "core/Errors.h"
#include "subtitles/ExpandTemplate.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

TDateTime At(int year, int month, int day, int hour, int minute, int second) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, 0, time));
  return date + time;
}

// 10:45:01 UTC is 13:45:01 in a zone three hours east.
TGpsDataType Fix(double speed = 12.3, uint8_t status = 4, double heading = 271.9) {
  TGpsDataType r;
  r.Sample.GpsTime = At(2024, 5, 17, 10, 45, 1);
  r.TzBias = -0.125;
  r.Sample.Speed = speed;
  r.Sample.Course = heading;
  r.Sample.Status = status;
  return r;
}

const TDateTime kNow = At(2024, 5, 17, 13, 45, 2);

struct Row {
  const char* legend;
  std::optional<TGpsDataType> record;
  std::string text;
  std::string english;  // expected with en-US settings
  std::string russian;  // expected with ru-RU settings
};

TEST(ExpandTemplate, PlaceholdersOrderAndRegionalSettings) {
  const std::string noGps = Cp1251("Нет данных GPS");
  const Row rows[] = {
      {"every placeholder of a fresh fix", Fix(),
       "%GpsStatus%|%Speed%|%tSpeed%|%Heading%|%Date%|%Time%|%GPSDate%|%GPSTime%",
       Cp1251("GPS: ОК") + "|12.3|12|271|5/17/2024|1:45:02 PM|5/17/2024|1:45:01 PM",
       Cp1251("GPS: ОК") + "|12,3|12|271|17.05.2024|13:45:02|17.05.2024|13:45:01"},
      {"no record", std::nullopt,
       "%GpsStatus%|%Speed%|%tSpeed%|%Heading%|%Date%|%Time%|%GPSDate%|%GPSTime%",
       noGps + "|---||---|5/17/2024|1:45:02 PM|---|---",
       noGps + "|---||---|17.05.2024|13:45:02|---|---"},
      {"below the threshold: zero, but tSpeed is rounded", Fix(1.9), "%Speed% %tSpeed%", "0 2",
       "0 2"},
      {"at the threshold the speed is shown", Fix(2), "%Speed%", "2", "2"},
      {"halves to even, down", Fix(2.5), "%tSpeed%", "2", "2"},
      {"halves to even, up", Fix(3.5), "%tSpeed%", "4", "4"},
      {"whole speed, no separator", Fix(40), "%Speed%", "40", "40"},
      {"heading truncated toward zero", Fix(2, 4, -3.9), "%Heading%", "-3", "-3"},
      {"status 0", Fix(2, 0), "%GpsStatus%", Cp1251("Внутреняя работа/открытие Com порта"),
       Cp1251("Внутреняя работа/открытие Com порта")},
      {"status 1", Fix(2, 1), "%GpsStatus%", Cp1251("Некорректный Com порт"),
       Cp1251("Некорректный Com порт")},
      {"status 2", Fix(2, 2), "%GpsStatus%", Cp1251("Нет данных в Com порту"),
       Cp1251("Нет данных в Com порту")},
      {"status 3", Fix(2, 3), "%GpsStatus%", Cp1251("GPS не захватил спутники"),
       Cp1251("GPS не захватил спутники")},
      {"status 5", Fix(2, 5), "%GpsStatus%", Cp1251("Некорректные данные в COM порту"),
       Cp1251("Некорректные данные в COM порту")},
      {"unknown status is empty", Fix(2, 6), "[%GpsStatus%]", "[]", "[]"},
      {"placeholders are case-sensitive", Fix(), "%SPEED% %speed%", "%SPEED% %speed%",
       "%SPEED% %speed%"},
      {"every occurrence, none inside a longer name", Fix(),
       "%Speed%%tSpeed%%Speed% %GPSDate% %Date%", "12.31212.3 5/17/2024 5/17/2024",
       "12,31212,3 17.05.2024 17.05.2024"},
      {"the earlier placeholder in the order takes a shared %", Fix(), "%Time%Date%",
       "%Time5/17/2024", "%Time17.05.2024"},
      {"a replaced value leaves no placeholder behind", Fix(), "%Date%Time%", "5/17/2024Time%",
       "17.05.2024Time%"},
      {"text around a broken placeholder survives", Fix(), "%Speed %Heading%%", "%Speed 271%",
       "%Speed 271%"},
      {"empty template", Fix(), "", "", ""},
      {"custom texts by index", Fix(), "<%QustomText3%><%QustomText1%><%QustomText9%>",
       "<three><first><>", "<three><first><>"},
      {"custom text with an earlier placeholder stays literal", Fix(), "%QustomText4%",
       "%Speed% %QustomText3%", "%Speed% %QustomText3%"},
      {"custom text naming a later one is expanded", Fix(), "%QustomText0%", "three? no: x",
       "three? no: x"},
      {"custom texts come from the live record with no record too", std::nullopt, "%QustomText1%",
       "first", "first"},
  };
  const std::vector<TCustomText> live = {
      {"first", 1},
      {"three", 3},
      {"%Speed% %QustomText3%", 4},
      {"three? no: %QustomText5%", 0},
      {"x", 5},
      {"not the first of index 1", 1},
  };
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const RegionalSettings russian = RegionalSettings::Russian();
  for (const Row& row : rows) {
    const TGpsDataType* record = row.record ? &*row.record : nullptr;
    TemplateContext context{2.0, &live, &english};
    EXPECT_EQ(ExpandTemplate(record, row.text, kNow, context).Text, row.english) << row.legend;
    context.Regional = &russian;
    EXPECT_EQ(ExpandTemplate(record, row.text, kNow, context).Text, row.russian) << row.legend;
  }
}

TEST(ExpandTemplate, CustomTextPassesFollowTheIndexOrder) {
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const std::vector<TCustomText> forward = {{"%QustomText1%", 0}, {"x", 1}};
  const std::vector<TCustomText> backward = {{"%QustomText0%", 1}, {"y", 0}};
  EXPECT_EQ(ExpandTemplate(nullptr, "%QustomText0%", kNow, {2, &forward, &english}).Text, "x");
  EXPECT_EQ(ExpandTemplate(nullptr, "%QustomText1%", kNow, {2, &backward, &english}).Text,
            "%QustomText0%");
  // No live list at all: every custom text is empty.
  EXPECT_EQ(ExpandTemplate(nullptr, "a%QustomText0%b", kNow, {2, nullptr, &english}).Text, "ab");
}

// Ten custom texts that each name the next one eight times would expand to
// 8^9 copies (gigabytes); every pass stops at the cap, and the cut is told.
TEST(ExpandTemplate, CustomTextsNamingEachOtherAreCutAtTheCap) {
  const RegionalSettings english = RegionalSettings::EnglishUS();
  std::vector<TCustomText> chain;
  for (int n = 0; n < 9; ++n) {
    std::string text;
    for (int i = 0; i < 8; ++i) text += "%QustomText" + std::to_string(n + 1) + "%";
    chain.push_back({text, n});
  }
  chain.push_back({"ab", 9});
  TemplateContext context{2, &chain, &english};
  const ExpandedText result = ExpandTemplate(nullptr, "%QustomText0%", kNow, context);
  EXPECT_LE(result.Text.size(), kMaxExpandedText);
  EXPECT_EQ(result.Text.substr(0, 6), "ababab");
  EXPECT_TRUE(result.Cut);

  struct Row {
    const char* Legend;
    std::string Text;
    bool Cut;
  };
  const Row rows[] = {
      {"exactly at the cap", std::string(kMaxExpandedText, 'x'), false},
      {"one byte over, no placeholder", std::string(kMaxExpandedText + 1, 'x'), true},
      {"placeholder pushing it over", std::string(kMaxExpandedText - 2, 'x') + "%Date%", true},
  };
  for (const Row& row : rows) {
    const ExpandedText expanded = ExpandTemplate(nullptr, row.Text, kNow, context);
    EXPECT_EQ(expanded.Cut, row.Cut) << row.Legend;
    EXPECT_LE(expanded.Text.size(), kMaxExpandedText) << row.Legend;
    EXPECT_EQ(expanded.Text.substr(0, 10), row.Text.substr(0, 10)) << row.Legend;
  }

  // A shorter cut chosen by the caller is kept after every pass: each custom
  // text's eight names are cut to one and a half, the last half left as is.
  context.MaxText = 20;
  const ExpandedText shortCut = ExpandTemplate(nullptr, "%QustomText0%", kNow, context);
  EXPECT_EQ(shortCut.Text, "ab%Qustom");
  EXPECT_TRUE(shortCut.Cut);

  // A template longer than the cut is cut only where a pass or the end finds
  // it too long: one its replacement shrinks is not cut at all.
  context.MaxText = 5;
  const ExpandedText shrunk = ExpandTemplate(nullptr, "%QustomText9%", kNow, context);
  EXPECT_EQ(shrunk.Text, "ab");
  EXPECT_FALSE(shrunk.Cut);
}

TEST(ExpandTemplate, PositionInDecimalDegreesWithTheUsersSeparator) {
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const RegionalSettings russian = RegionalSettings::Russian();
  TGpsDataType placed = Fix();
  ASSERT_TRUE(SetRecordPosition(placed, 55.7558123, -37.6173));
  TGpsDataType southWest = Fix();
  ASSERT_TRUE(SetRecordPosition(southWest, -0.0000004, 179.9999996));
  const TGpsDataType nowhere = Fix();
  const std::string both = "%Latitude% %Longitude%";
  EXPECT_EQ(ExpandTemplate(&placed, both, kNow, {2, nullptr, &english}).Text,
            "55.755812 -37.617300");
  EXPECT_EQ(ExpandTemplate(&placed, both, kNow, {2, nullptr, &russian}).Text,
            "55,755812 -37,617300");
  EXPECT_EQ(ExpandTemplate(&southWest, both, kNow, {2, nullptr, &english}).Text,
            "0.000000 180.000000");
  EXPECT_EQ(ExpandTemplate(&nowhere, both, kNow, {2, nullptr, &english}).Text, "--- ---");
  EXPECT_EQ(ExpandTemplate(nullptr, both, kNow, {2, nullptr, &english}).Text, "--- ---");
  // A custom text holding the names shows them literally, as before there
  // were such placeholders, also beside a template's own.
  const std::vector<TCustomText> live = {{"%Latitude%", 1}, {"<%Longitude%>", 2}};
  const std::pair<std::string, std::string> literal[] = {
      {"%QustomText1%", "%Latitude%"},
      {"%QustomText1% %Latitude%", "%Latitude% 55.755812"},
      {"%Longitude%%QustomText2%%Latitude%", "-37.617300<%Longitude%>55.755812"},
  };
  for (const auto& [text, expanded] : literal)
    EXPECT_EQ(ExpandTemplate(&placed, text, kNow, {2, &live, &english}).Text, expanded) << text;
}

TEST(ExpandTemplate, SatellitesHdopAltitudeAndQuality) {
  const std::string all = "%Satellites%|%HDOP%|%Altitude%|%FixQuality%";
  auto with = [](std::optional<int32_t> satellites, std::optional<double> hdop,
                 std::optional<double> altitude, std::optional<int32_t> quality) {
    TGpsDataType r = Fix();
    r.Sample.Satellites = satellites;
    r.Sample.Hdop = hdop;
    r.Sample.Altitude = altitude;
    r.Sample.FixQuality = quality;
    return r;
  };
  const Row rows[] = {
      {"all four", with(9, 0.88, 151.5, 2), all, "9|0.9|152|2", "9|0,9|152|2"},
      {"halves away from zero, below sea level too", with(12, 1.25, -12.5, 1), all, "12|1.3|-13|1",
       "12|1,3|-13|1"},
      {"just below sea level is 0, not -0", with(0, 0, -0.4, 0), all, "0|0.0|0|0", "0|0,0|0|0"},
      {"a large HDOP", with(0, 99.99, 0, 0), "%HDOP%", "100.0", "100,0"},
      {"none given", with({}, {}, {}, {}), all, "---|---|---|---", "---|---|---|---"},
      {"GNS: no quality", with(11, 1.0, 200, {}), all, "11|1.0|200|---", "11|1,0|200|---"},
      {"no record", std::nullopt, all, "---|---|---|---", "---|---|---|---"},
      {"after the position, before the custom texts", with(7, 2, 3, 1),
       "%QustomText1%%Satellites%%Latitude%", "%Altitude%7---", "%Altitude%7---"},
      {"case-sensitive", with(7, 2, 3, 1), "%satellites% %Hdop%", "%satellites% %Hdop%",
       "%satellites% %Hdop%"},
  };
  const std::vector<TCustomText> live = {{"%Altitude%", 1}};
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const RegionalSettings russian = RegionalSettings::Russian();
  for (const Row& row : rows) {
    const TGpsDataType* record = row.record ? &*row.record : nullptr;
    EXPECT_EQ(ExpandTemplate(record, row.text, kNow, {2, &live, &english}).Text, row.english)
        << row.legend;
    EXPECT_EQ(ExpandTemplate(record, row.text, kNow, {2, &live, &russian}).Text, row.russian)
        << row.legend;
  }

  // A template without them is what it was before there were such values.
  const TGpsDataType plain = Fix();
  const TGpsDataType extras = with(9, 0.88, 151.5, 2);
  const std::string old = "%GpsStatus% %Speed% %Heading% %GPSTime% %Latitude% %QustomText1%";
  EXPECT_EQ(ExpandTemplate(&extras, old, kNow, {2, &live, &english}).Text,
            ExpandTemplate(&plain, old, kNow, {2, &live, &english}).Text);
}

TEST(ExpandTemplate, RecordCustomTextsAreIgnored) {
  const RegionalSettings english = RegionalSettings::EnglishUS();
  TGpsDataType fromFile = Fix();
  fromFile.CustomTexts = {{"from the file", 2}};
  const std::vector<TCustomText> live = {{"A", 2}};
  EXPECT_EQ(ExpandTemplate(&fromFile, "%QustomText2%", kNow, {2, &live, &english}).Text, "A");
}

TEST(ExpandTemplate, CorruptValuesRaiseOnlyWhereShown) {
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const TemplateContext context{2, nullptr, &english};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  TGpsDataType r = Fix(1e300, 4, nan);
  r.Sample.GpsTime = 1e300;
  EXPECT_THROW(ExpandTemplate(&r, "%tSpeed%", kNow, context), Exception);
  EXPECT_THROW(ExpandTemplate(&r, "%Heading%", kNow, context), Exception);
  EXPECT_THROW(ExpandTemplate(&r, "%GPSDate%", kNow, context), Exception);
  EXPECT_THROW(ExpandTemplate(&r, "%GPSTime%", kNow, context), Exception);
  EXPECT_EQ(ExpandTemplate(&r, "%Speed% %GpsStatus%", kNow, context).Text,
            "1E300 " + Cp1251("GPS: ОК"));
  r.Sample.Speed = nan;
  EXPECT_EQ(ExpandTemplate(&r, "%Speed%", kNow, context).Text,
            "0");  // NaN is not above the threshold
  r.Sample.Altitude = 1e300;
  r.Sample.Hdop = 1e300;
  EXPECT_THROW(ExpandTemplate(&r, "%Altitude%", kNow, context), Exception);
  EXPECT_THROW(ExpandTemplate(&r, "%HDOP%", kNow, context), Exception);
}

// The program sets the process locale from the environment at start; the
// separator must still be the regional settings' own.
TEST(ExpandTemplate, SpeedTextDoesNotDependOnTheProcessLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") == nullptr) GTEST_SKIP() << "no ru_RU locale";
  const RegionalSettings english = RegionalSettings::EnglishUS();
  const TGpsDataType fix = Fix(20.5);
  const std::string text = ExpandTemplate(&fix, "%Speed%", kNow, {2, nullptr, &english}).Text;
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(text, "20.5");
}

TEST(ReplaceAll, NonOverlappingLeftToRightWithoutRescanning) {
  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ba");
  EXPECT_EQ(ReplaceAll("xAx", "A", "AA"), "xAAx");
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
  EXPECT_EQ(ReplaceAll("", "a", "z"), "");
}

}  // namespace
}  // namespace orvitel
