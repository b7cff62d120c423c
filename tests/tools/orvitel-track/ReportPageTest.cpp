// The day report from the command line to the page: what it draws for a day
// with gaps and a lost fix, what it says without positions, how big a whole
// day gets, its links, and the files it will not write over.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ReportCommand.h"
#include "ReportText.h"
#include "ReportVideos.h"
#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "gps/GpsStatus.h"
#include "track/RecordPosition.h"
#include "track/TrackFiles.h"

namespace orvitel::tools {
namespace {

using orvitel::testing::TempDir;

constexpr TDateTime kNoon = 45429.5;  // 2024-05-17 12:00 local time

void AddRecords(const std::string& dir, int first, int count, int status, bool positions,
                double speed = -1) {
  for (int s = first; s < first + count; ++s) {
    TGpsDataType record;
    const TDateTime local = kNoon + s * kOneSecond;
    FillRecord(record, local,
               GpsSample{local - 3.0 / 24,
                         static_cast<uint8_t>(status),
                         speed >= 0 ? speed : 40 + s % 30,
                         90,
                         {}},
               -180);
    if (positions && status == gsFixOk) SetRecordPosition(record, 60.0, 30.0 + s * 0.0002);
    AppendRecord(dir, record, local);
  }
}

int RunReport(std::vector<std::string> args) {
  args.insert(args.begin(), {"orvitel-track", "report"});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return Report(static_cast<int>(args.size()), argv.data());
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1].str());
  return found;
}

TEST(ReportPage, ADayWithGapsAndALostFixIsDrawnInPieces) {
  TempDir dir;
  const std::string track = IncludeTrailingPathDelimiter(dir.Path());
  AddRecords(track, 0, 120, gsFixOk, true);
  AddRecords(track, 150, 60, gsFixOk, true);  // after a 31 s gap
  AddRecords(track, 210, 5, gsNoFix, false);  // the fix is lost
  AddRecords(track, 215, 60, gsFixOk, true);
  const std::string page = dir.File("day.html");
  ASSERT_EQ(RunReport({"-o", page, track}), 0);
  const std::string html = dir.Read("day.html");

  EXPECT_EQ(Matches(html, "class=\"seg\" data-run=\"([0-9]+)\"").size(), 3u);
  EXPECT_EQ(Count(html, "class=\"speed\""), 3u);
  EXPECT_EQ(Count(html, "class=\"nofix\""), 1u);
  EXPECT_NE(html.find("id=\"start\""), std::string::npos);
  EXPECT_NE(html.find("id=\"end\""), std::string::npos);
  EXPECT_NE(html.find(">km/h</text>"), std::string::npos);
  EXPECT_NE(html.find("<dd id=\"sum-with\">240</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd id=\"sum-without\">5</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd id=\"sum-first\">2024-05-17 12:00:00</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd id=\"sum-last\">2024-05-17 12:04:34</dd>"), std::string::npos);
  EXPECT_EQ(html.find("id=\"no-positions\""), std::string::npos);
  // Self-contained: nothing is fetched from anywhere.
  EXPECT_EQ(html.find("http"), std::string::npos);
  EXPECT_EQ(html.find(" src="), std::string::npos);
}

TEST(ReportPage, WithoutPositionsThePageHasThePlotAndSaysHowToRecordThem) {
  TempDir dir;
  const std::string track = IncludeTrailingPathDelimiter(dir.Path());
  AddRecords(track, 0, 30, gsFixOk, false);
  ASSERT_EQ(RunReport({"-o", dir.File("day.html"), track}), 0);
  const std::string html = dir.Read("day.html");
  EXPECT_NE(html.find("id=\"no-positions\""), std::string::npos);
  EXPECT_NE(html.find("RecordPosition=1"), std::string::npos);
  EXPECT_EQ(html.find("<svg id=\"route\""), std::string::npos);
  EXPECT_EQ(html.find("id=\"sum-distance\""), std::string::npos);
  EXPECT_EQ(Count(html, "class=\"speed\""), 1u);
}

TEST(ReportPage, AWholeDayAtOneRecordASecondStaysSmallAndKeepsItsTopSpeed) {
  TempDir dir;
  const std::string track = IncludeTrailingPathDelimiter(dir.Path());
  // One file of 86,400 records written at once: the appender per record
  // would take far longer than the report.
  std::string bytes;
  for (int s = 0; s < 86400; ++s) {
    TGpsDataType record;
    const TDateTime local = 45429.0 + s * kOneSecond;
    FillRecord(record, local,
               GpsSample{local, static_cast<uint8_t>(gsFixOk), s == 50000 ? 199.0 : 50.0, 90, {}},
               -180);
    SetRecordPosition(record, 60.0 + 0.001 * std::sin(s / 100.0), 30.0 + s * 0.00005);
    bytes += record.Serialize();
  }
  dir.Write("2024-05-17.gpsdat", bytes);
  ASSERT_EQ(RunReport({"-o", dir.File("day.html"), dir.File("2024-05-17.gpsdat")}), 0);
  const std::string html = dir.Read("day.html");
  EXPECT_LE(html.size(), 5u * 1024 * 1024);
  EXPECT_NE(html.find("<dd id=\"sum-max\">199.0 km/h</dd>"), std::string::npos);
  // The spike is drawn, not thinned away: a point of the speed line at its height.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      html, m, std::regex("\"top\":([0-9.]+),\"bottom\":([0-9.]+),\"maxSpeed\":([0-9.]+)")));
  const double top = std::stod(m[1]), bottom = std::stod(m[2]), most = std::stod(m[3]);
  char y[32];
  std::snprintf(y, sizeof y, ",%.1f ", bottom - 199.0 / most * (bottom - top));
  EXPECT_EQ(Count(html, y), 1u) << y;
}

TEST(ReportText, LinksReachTheFilesFromWhereThePageIs) {
  struct Row {
    const char* target;
    const char* page;
    const char* href;
  };
  const Row rows[] = {
      {"videos/CAM1_240517_120000_000.mp4", "day.html", "videos/CAM1_240517_120000_000.mp4"},
      {"videos/CAM1.mp4", "out/sub/day.html", "../../videos/CAM1.mp4"},
      {"videos\\CAM1.mp4", "out\\day.html", "../videos/CAM1.mp4"},
      {"videos/CAM1.mp4", "./out/./day.html", "../videos/CAM1.mp4"},
      {"videos/CAM1.mp4", "../day.html", "videos/CAM1.mp4"},  // cannot say: as given
      {"videos/CAM1.mp4", "", "videos/CAM1.mp4"},             // standard output
      {"/data/my videos/#1%.mp4", "day.html", "file:///data/my%20videos/%231%25.mp4"},
      {"C:\\Videos\\CAM1.mp4", "day.html", "file:///C:/Videos/CAM1.mp4"},
      {"ab:c.mp4", "day.html", "./ab:c.mp4"},
      {"\xd0\x92.mp4", "day.html", "%D0%92.mp4"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(LinkFromPage(row.target, row.page), row.href) << row.target << " from " << row.page;
  EXPECT_EQ(Base64("WEBVTT\n"), "V0VCVlRUCg==");
  EXPECT_EQ(Base64("ab"), "YWI=");
  EXPECT_EQ(EscapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
}

TEST(ReportVideos, VideosArePlacedByTheirNamesWithTheirSidecars) {
  TempDir dir;
  dir.Write("CAM2_240517_120500_250.mkv", "not a container");
  dir.Write("CAM2_240517_120500_250.vtt", "WEBVTT\n");
  dir.Write("CAM2_240517_120500_250.srt", "");
  dir.Write("CAM1_240517_120000_000.MP4", "");
  dir.Write("CAM9_240517_120000_000.mp4", "");  // no camera 9
  dir.Write("CAM1_240517_120000_000.srt", "");  // a sidecar, not a video
  dir.Write("holiday.mp4", "");
  // A folder named with a trailing '/' works on both targets.
  const VideoFinding found = FindReportVideos({dir.Path() + "/", dir.File("missing")});
  ASSERT_EQ(found.Videos.size(), 2u);
  EXPECT_EQ(found.Problems, std::vector<std::string>{dir.File("missing")});
  const ReportVideo& first = found.Videos[0];
  EXPECT_EQ(first.Camera, 1);
  EXPECT_EQ(first.StartMs, 45429LL * 86400000 + 12 * 3600000);
  EXPECT_FALSE(first.DurationMs.has_value());
  EXPECT_EQ(first.Sidecars.size(), 1u);
  EXPECT_FALSE(first.WebVtt.has_value());
  const ReportVideo& second = found.Videos[1];
  EXPECT_EQ(second.Camera, 2);
  EXPECT_EQ(second.StartMs, first.StartMs + 300250);
  ASSERT_EQ(second.Sidecars.size(), 2u);
  EXPECT_EQ(FileNameOf(second.Sidecars[0]), "CAM2_240517_120500_250.srt");
  EXPECT_EQ(second.WebVtt, "WEBVTT\n");

  // Only the videos of the days with records go on the axis.
  const int64_t day = 45429LL * 86400000;
  std::vector<ReportVideo> month{{"a", 1, day - 3600000, 3600000, {}, {}},  // ends at midnight
                                 {"b", 1, day - 3600000, 3599999, {}, {}},
                                 {"c", 2, day + 3600000, std::nullopt, {}, {}},
                                 {"d", 2, day + 86400000, 1000, {}, {}}};
  std::vector<std::string> kept;
  for (const ReportVideo& v : VideosOnDaysOf(month, {day + 5000, day + 9000}))
    kept.push_back(v.Path);
  EXPECT_EQ(kept, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(VideosOnDaysOf(month, {}).size(), 4u);
}

TEST(ReportCommand, NeverWritesOverWhatItReadsOrARecording) {
  TempDir dir;
  const std::string track = IncludeTrailingPathDelimiter(dir.Path());
  AddRecords(track, 0, 10, gsFixOk, true);
  const std::string day = dir.File("2024-05-17.gpsdat");
  const std::string before = dir.Read("2024-05-17.gpsdat");
  dir.Write("CAM1_240517_120000_000.mp4", "");
  dir.Write("CAM1_240517_120000_000.srt", "1\n");
  for (const std::string& output :
       {day, dir.File("other.GPSDAT"), dir.File("clip.mp4"), dir.File("CAM1_240517_120000_000.srt"),
        dir.File("CAM2_240517_120000_000.vtt"), dir.Path()}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(RunReport({"--videos", dir.Path(), "-o", output, track}), 1);
  }
  EXPECT_EQ(dir.Read("2024-05-17.gpsdat"), before);
  EXPECT_EQ(dir.Read("CAM1_240517_120000_000.srt"), "1\n");
  EXPECT_FALSE(FileExists(dir.File("clip.mp4")));
  EXPECT_FALSE(FileExists(dir.File("CAM2_240517_120000_000.vtt")));
}

TEST(ReportCommand, WhatCannotBeReadIsReportedAndTheRestStillShown) {
  TempDir dir;
  const std::string track = IncludeTrailingPathDelimiter(dir.Path());
  AddRecords(track, 0, 10, gsFixOk, true);
  dir.Write("2024-05-18.gpsdat", std::string("\x07garbage", 8));
  EXPECT_EQ(RunReport({"-o", dir.File("day.html"), track, dir.File("missing.gpsdat"), "--videos",
                       dir.File("no-such-folder")}),
            1);
  EXPECT_NE(dir.Read("day.html").find("<dd id=\"sum-with\">10</dd>"), std::string::npos);
  EXPECT_EQ(RunReport({"--bogus", track}), 2);
  EXPECT_EQ(RunReport({"-o", dir.File("x.html")}), 2);
}

}  // namespace
}  // namespace orvitel::tools
