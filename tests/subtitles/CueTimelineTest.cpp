#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "core/DateTime.h"
#include "subtitles/CueTimeline.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

const RegionalSettings kEnglish = RegionalSettings::EnglishUS();

TDateTime Start(int ms) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(2024, 5, 17, date));
  EXPECT_TRUE(TryEncodeTime(13, 45, 1, ms, time));
  return date + time;
}
TDateTime After(TDateTime start, int64_t ms) {
  return static_cast<double>(DateTimeToMilliseconds(start) + ms) / 86400000.0;
}

// A cue as a writer sees it; the sample is named by its speed.
struct SeenCue {
  int64_t StartMs;
  int64_t EndMs;
  std::optional<double> Speed;
  std::string Text;
  bool operator==(const SeenCue&) const = default;
};

// What a writer of any format is handed: cues that touch, from the video's
// start on, each with the record it shows (whole, position included) or none.
TEST(CueTimeline, CuesTouchAndCarryTheRecordTheyShow) {
  struct Record {
    int64_t Ms;
    double Speed;
    bool Corrupt;
  };
  struct Case {
    const char* legend;
    int startMs;
    int lengthSeconds;
    std::vector<Record> records;
    std::vector<SeenCue> cues;
    CueTimeline::Counts counts;
  };
  const Case cases[] = {
      {"three records, the first second not whole",
       250,
       3,
       {{650, 10, false}, {1750, 20, false}, {2850, 30, false}},
       {{0, 650, std::nullopt, "[]"},
        {650, 750, 10, "[10]"},
        {750, 1750, 10, "[10]"},
        {1750, 2750, 20, "[20]"},
        {2750, 2850, 20, "[20]"},
        {2850, 3750, 30, "[30]"}},
       {5, 1, 0}},
      {"a record that cannot be shown and one gone stale carry none",
       0,
       4,
       {{500, 1, false}, {1500, 2, true}, {4000, 3, false}},
       {{0, 500, std::nullopt, "[]"},
        {500, 1000, 1, "[1]"},
        {1000, 1500, 1, "[1]"},
        {1500, 2000, std::nullopt, "[]"},
        {2000, 3000, std::nullopt, "[]"},
        {3000, 4000, std::nullopt, "[]"},
        {4000, 5000, 3, "[3]"}},
       {3, 4, 1}},
  };
  for (const Case& c : cases) {
    const TDateTime start = Start(c.startMs);
    CueTimeline timeline(start, c.lengthSeconds / 86400.0);
    for (const Record& r : c.records) {
      TGpsDataType record;
      record.LocalTime = After(start, r.Ms);
      record.Sample.GpsTime = record.LocalTime;
      // A speed beyond any integer cannot be shown.
      record.Sample.Speed = r.Corrupt ? 1e300 : r.Speed;
      record.Sample.Status = 4;
      record.CustomTexts = {{"taken", 1}};
      EXPECT_TRUE(SetRecordPosition(record, 50 + r.Speed, 30));
      timeline.Add(std::move(record));
    }
    std::vector<SeenCue> seen;
    timeline.Make("[%tSpeed%]", {2, nullptr, &kEnglish}, [&](const SubtitleCue& cue) {
      std::optional<double> speed;
      if (cue.Sample != nullptr) {
        speed = static_cast<double>(cue.Sample->Sample.Speed);
        const std::optional<GeoPosition> position = cue.Sample->Sample.Position;
        EXPECT_TRUE(position && position->Latitude == 50 + *speed) << c.legend;
        EXPECT_TRUE(cue.Sample->CustomTexts.empty()) << c.legend;
      }
      seen.push_back({cue.StartMs, cue.EndMs, speed, cue.Text});
    });
    EXPECT_EQ(seen, c.cues) << c.legend;
    EXPECT_EQ(timeline.Made().WithData, c.counts.WithData) << c.legend;
    EXPECT_EQ(timeline.Made().WithoutData, c.counts.WithoutData) << c.legend;
    EXPECT_EQ(timeline.Made().Unshown, c.counts.Unshown) << c.legend;
  }
}

}  // namespace
}  // namespace orvitel
