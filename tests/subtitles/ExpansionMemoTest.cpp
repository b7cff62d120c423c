#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "subtitles/ExpandTemplate.h"
#include "subtitles/ExpansionMemo.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

TGpsDataType Fix() {
  TGpsDataType r;
  r.Sample.GpsTime = 45428.44792;
  r.TzBias = -0.125;
  r.Sample.Speed = 12.3;
  r.Sample.Course = 271.9;
  r.Sample.Status = 4;
  r.CustomTexts = {{"Moscow", 1}};
  return r;
}

const std::string kText = "%Speed% km/h %QustomText1% %Latitude%";
constexpr TDateTime kNow = 45428.5;
const CustomTextRevisions kNoneSet{};

// Whatever an expansion reads, changed, makes the memo miss; what it does not
// read (the record's own time stamp) does not.
TEST(ExpansionMemo, MissesWhenAnythingTheExpansionReadsChanges) {
  struct Change {
    const char* legend;
    std::function<void(TGpsDataType&)> apply;
    bool misses;
  };
  const Change changes[] = {
      {"nothing", [](TGpsDataType&) {}, false},
      {"local time of the record", [](TGpsDataType& r) { r.LocalTime += 1; }, false},
      {"GPS time", [](TGpsDataType& r) { r.Sample.GpsTime += 1.0 / 86400; }, true},
      {"speed", [](TGpsDataType& r) { r.Sample.Speed = 12.4; }, true},
      {"heading", [](TGpsDataType& r) { r.Sample.Course = 90; }, true},
      {"status", [](TGpsDataType& r) { r.Sample.Status = 1; }, true},
      {"zone bias", [](TGpsDataType& r) { r.TzBias = 0; }, true},
      {"position", [](TGpsDataType& r) { SetRecordPosition(r, 59.9, 30.3); }, true},
      {"satellites", [](TGpsDataType& r) { r.Sample.Satellites = 8; }, true},
      {"HDOP", [](TGpsDataType& r) { r.Sample.Hdop = 0.9; }, true},
      {"altitude", [](TGpsDataType& r) { r.Sample.Altitude = 120; }, true},
      {"quality", [](TGpsDataType& r) { r.Sample.FixQuality = 1; }, true},
  };
  for (const Change& change : changes) {
    ExpansionMemo memo;
    const TGpsDataType before = Fix();
    memo.Remember(&before, kText, kNow, 0, kNoneSet, {}, "made");
    TGpsDataType after = Fix();
    change.apply(after);
    EXPECT_EQ(memo.Find(&after, kText, kNow, 0, kNoneSet) == nullptr, change.misses)
        << change.legend;
  }

  ExpansionMemo memo;
  const TGpsDataType fix = Fix();
  EXPECT_EQ(memo.Find(&fix, kText, kNow, 0, kNoneSet), nullptr) << "nothing remembered yet";
  memo.Remember(&fix, kText, kNow, 0, kNoneSet, {}, "made");
  ASSERT_NE(memo.Find(&fix, kText, kNow, 0, kNoneSet), nullptr);
  EXPECT_EQ(*memo.Find(&fix, kText, kNow, 0, kNoneSet), "made");
  EXPECT_EQ(memo.Find(&fix, kText + " ", kNow, 0, kNoneSet), nullptr) << "another template";
  EXPECT_EQ(memo.Find(&fix, kText, kNow, 5, kNoneSet), nullptr) << "another threshold";
  EXPECT_EQ(memo.Find(nullptr, kText, kNow, 0, kNoneSet), nullptr) << "no record";
}

TEST(ExpansionMemo, TheMomentCountsOnlyWhenItWentIntoTheText) {
  const TGpsDataType fix = Fix();
  ExpansionMemo memo;
  memo.Remember(&fix, kText, kNow, 0, kNoneSet, {}, "made");
  EXPECT_NE(memo.Find(&fix, kText, kNow + 0.5, 0, kNoneSet), nullptr);
  memo.Remember(&fix, kText, kNow, 0, kNoneSet, {.Now = true}, "made");
  EXPECT_NE(memo.Find(&fix, kText, kNow, 0, kNoneSet), nullptr);
  EXPECT_EQ(memo.Find(&fix, kText, kNow + 1.0 / 86400000, 0, kNoneSet), nullptr);
}

// A custom text counts only when the expansion met its name, in the template
// or inside another custom text; it is told changed by its count of sets.
TEST(ExpansionMemo, ACustomTextCountsOnlyWhenItsNameWasMet) {
  const TGpsDataType fix = Fix();
  const std::vector<TCustomText> live = {{"%QustomText4%", 1}, {"four", 4}, {"seven", 7}};
  TemplateContext context;
  context.CustomTexts = &live;
  const ExpandedText made = ExpandTemplate(&fix, kText, kNow, context);
  EXPECT_EQ(made.Used.CustomTexts, CustomTextBit(1) | CustomTextBit(4));

  ExpansionMemo memo;
  memo.Remember(&fix, kText, kNow, 0, kNoneSet, made.Used, made.Text);
  for (int n = 0; n < kCustomTextCount; ++n) {
    CustomTextRevisions revisions{};
    revisions[n] = 1;
    const bool named = n == 1 || n == 4;
    EXPECT_EQ(memo.Find(&fix, kText, kNow, 0, revisions) == nullptr, named) << n;
  }
}

// The expansion says when it used the moment, also where earlier
// replacements joined the name of one (an empty %tSpeed% without a record).
TEST(ExpansionMemo, ExpansionTellsWhetherItUsedTheMoment) {
  const TGpsDataType fix = Fix();
  const struct {
    const TGpsDataType* record;
    std::string text;
    bool usesNow;
  } rows[] = {
      {&fix, "%Speed% %GPSTime% %GPSDate%", false},
      {&fix, "", false},
      {&fix, "%Time%", true},
      {&fix, "at %Date%", true},
      {nullptr, "%Ti%tSpeed%me%", true},
      {&fix, "%Ti%tSpeed%me%", false},
  };
  for (const auto& row : rows) {
    const TemplateContext context;
    EXPECT_EQ(ExpandTemplate(row.record, row.text, kNow, context).Used.Now, row.usesNow)
        << row.text;
  }
}

}  // namespace
}  // namespace orvitel
