// Which samples the report draws as one line, where it breaks them, and what
// it reckons from them: runs, no-fix bands, thinning and the summary.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ReportSamples.h"
#include "ReportSummary.h"
#include "ReportThinning.h"
#include "gps/GpsStatus.h"
#include "track/RecordPosition.h"
#include "track/TrackFiles.h"

namespace orvitel::tools {
namespace {

constexpr TDateTime kDay = 45429.0;  // 2024-05-17
constexpr int64_t kDayMs = 45429LL * 86400000;

// 'F' fix with a position, 'f' fix without one, 'n' no fix; each a time in
// ms after kDay's midnight.
struct Step {
  char Kind;
  int64_t Ms;
};

std::vector<ReportSample> SamplesFrom(const std::vector<Step>& steps) {
  std::vector<ReportSample> samples;
  for (const Step& s : steps) {
    ReportSample sample{kDayMs + s.Ms, 30, s.Kind != 'n', std::nullopt};
    if (s.Kind == 'F') sample.Position = GeoPosition{60, 30 + static_cast<double>(s.Ms) * 1e-8};
    samples.push_back(sample);
  }
  return samples;
}

std::vector<std::pair<size_t, size_t>> Pairs(const std::vector<SampleRun>& runs) {
  std::vector<std::pair<size_t, size_t>> out;
  for (const SampleRun& r : runs) out.push_back({r.First, r.Last});
  return out;
}

TEST(ReportRuns, LinesBreakAtGapsOverTenSecondsAndWhereTheFixIsLost) {
  using P = std::vector<std::pair<size_t, size_t>>;
  struct Row {
    const char* legend;
    std::vector<Step> steps;
    P fixRuns;
    P routeRuns;
    std::vector<TimeSpan> noFix;  // ms after midnight
  };
  const Row rows[] = {
      {"steady", {{'F', 0}, {'F', 1000}, {'F', 2000}}, {{0, 2}}, {{0, 2}}, {}},
      {"a gap of exactly 10 s joins", {{'F', 0}, {'F', 10000}}, {{0, 1}}, {{0, 1}}, {}},
      {"a gap of 10.001 s breaks",
       {{'F', 0}, {'F', 10001}},
       {{0, 0}, {1, 1}},
       {{0, 0}, {1, 1}},
       {}},
      {"a lost fix breaks both and is a band up to the next record",
       {{'F', 0}, {'F', 1000}, {'n', 2000}, {'n', 3000}, {'F', 4000}},
       {{0, 1}, {4, 4}},
       {{0, 1}, {4, 4}},
       {{2000, 4000}}},
      {"a band ends at its last record when the next is far",
       {{'n', 0}, {'n', 1000}, {'F', 60000}},
       {{2, 2}},
       {{2, 2}},
       {{0, 1000}}},
      {"a fix without a position breaks the route only",
       {{'F', 0}, {'f', 1000}, {'F', 2000}},
       {{0, 2}},
       {{0, 0}, {2, 2}},
       {}},
      {"nothing", {}, {}, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    const std::vector<ReportSample> samples = SamplesFrom(row.steps);
    EXPECT_EQ(Pairs(FixRuns(samples)), row.fixRuns);
    EXPECT_EQ(Pairs(RouteRuns(samples)), row.routeRuns);
    const std::vector<TimeSpan> spans = NoFixSpans(samples);
    ASSERT_EQ(spans.size(), row.noFix.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].Begin - kDayMs, row.noFix[i].Begin);
      EXPECT_EQ(spans[i].End - kDayMs, row.noFix[i].End);
    }
  }
}

TEST(ReportRuns, RecordsBecomeSamplesInTimeOrderWithoutTheUnusable) {
  std::vector<TGpsDataType> records(5);
  FillRecord(records[0], kDay + 2 * kOneSecond,
             GpsSample{kDay, static_cast<uint8_t>(gsFixOk), 50, 0, {}}, -180);
  FillRecord(records[1], kDay + 1 * kOneSecond,
             GpsSample{kDay, static_cast<uint8_t>(gsFixOk), 40, 0, {}}, -180);
  SetRecordPosition(records[1], 59.9, 30.3);
  FillRecord(records[2], 0, GpsSample{0, static_cast<uint8_t>(gsFixOk), 40, 0, {}},
             -180);  // no local time: left out
  FillRecord(records[3], kDay + 3 * kOneSecond,
             GpsSample{kDay, static_cast<uint8_t>(gsFixOk), std::nan(""), 0, {}}, -180);
  FillRecord(records[4], kDay + 4 * kOneSecond,
             GpsSample{kDay, static_cast<uint8_t>(gsNoFix), 12, 0, {}}, -180);
  const std::vector<ReportSample> samples = SamplesOf(records);
  ASSERT_EQ(samples.size(), 4u);
  EXPECT_EQ(samples[0].TimeMs, kDayMs + 1000);
  EXPECT_TRUE(samples[0].Position.has_value());
  EXPECT_EQ(samples[1].Speed, 50);
  EXPECT_FALSE(samples[2].Fix);  // a speed that is no number is no fix
  EXPECT_FALSE(samples[3].Fix);
}

TEST(ReportThinning, ADayAtOneRecordASecondKeepsItsExtremesInFewPoints) {
  std::vector<ReportSample> samples;
  for (int64_t s = 0; s < 86400; ++s)
    samples.push_back(
        {kDayMs + s * 1000, 50 + 10 * std::sin(static_cast<double>(s) / 900), true, std::nullopt});
  samples[43210].Speed = 187.5;  // one second at top speed
  samples[43211].Speed = 0;      // and a standstill right after
  const double columns = 928;
  const std::vector<size_t> kept =
      ThinPlotRun(samples, {0, samples.size() - 1}, kDayMs, 86400000.0 / columns);
  EXPECT_LE(kept.size(), static_cast<size_t>(4 * (columns + 1)));
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  for (size_t must : {size_t{0}, size_t{43210}, size_t{43211}, samples.size() - 1})
    EXPECT_NE(std::find(kept.begin(), kept.end(), must), kept.end()) << must;
}

TEST(ReportThinning, APolylineKeepsItsEndsAndEveryChangeOfColour) {
  std::vector<DrawPoint> points;
  for (int i = 0; i < 100; ++i) points.push_back({i * 0.01, 0, i < 60 ? 0 : 1});
  const std::vector<size_t> kept = ThinPolyline(points, 0.5);
  // 51 is the first more than 0.5 from 0; 60 starts the second colour.
  EXPECT_EQ(kept, (std::vector<size_t>{0, 51, 60, 99}));
}

TEST(ReportSummary, FiguresCountOnlyWhatTheRunsCover) {
  // 0-10 s moving north at 36 km/h (10 m/s, 0.0001 degree ~ 11.1 m a step),
  // a 60 s gap, 70-72 s standing with a fix, a lost fix, a fix without
  // a position at 90 km/h.
  std::vector<ReportSample> samples;
  for (int s = 0; s <= 10; ++s)
    samples.push_back({kDayMs + s * 1000, 36, true, GeoPosition{60 + s * 0.0001, 30}});
  samples.push_back({kDayMs + 70000, 0.5, true, GeoPosition{61, 30}});
  samples.push_back({kDayMs + 71000, 0.5, true, GeoPosition{61, 30}});
  samples.push_back({kDayMs + 72000, 0, false, std::nullopt});
  samples.push_back({kDayMs + 73000, 90, true, std::nullopt});
  const DaySummary s = SummariseDay(samples);
  EXPECT_NEAR(s.DistanceMetres, 10 * 11.12, 0.1);  // the gap's 111 km add nothing
  EXPECT_EQ(s.MovingMs, 10000);
  EXPECT_NEAR(s.AverageMovingSpeed, 36, 1e-9);
  EXPECT_EQ(s.MaxSpeed, 90);
  EXPECT_EQ(s.FirstFixMs, kDayMs);
  EXPECT_EQ(s.LastFixMs, kDayMs + 73000);
  EXPECT_EQ(s.WithPosition, 13);
  EXPECT_EQ(s.WithoutPosition, 2);

  const DaySummary none = SummariseDay({});
  EXPECT_EQ(none.AverageMovingSpeed, 0);
  EXPECT_FALSE(none.FirstFixMs.has_value());
}

}  // namespace
}  // namespace orvitel::tools
