// orvitel-srt's own rules: its command line, how long each video's subtitles
// run, where its settings come from, and which files of a folder are videos.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "BatchVideo.h"
#include "InDirectory.h"
#include "SrtOptions.h"
#include "SrtOwners.h"
#include "SubtitleLength.h"
#include "TempDir.h"
#include "ToolSettings.h"
#include "VideoList.h"
#include "VideoNameProblem.h"
#include "core/DateTime.h"
#include "core/Paths.h"
#include "subtitles/Sidecar.h"
#include "track/TrackFiles.h"

namespace orvitel::tools {
namespace {

using orvitel::testing::InDirectory;
using orvitel::testing::TempDir;

TEST(SrtOptions, CommandLinesThatWorkAndThoseThatDoNot) {
  struct Row {
    std::vector<std::string> args;
    bool valid;
    std::optional<int32_t> length;
    std::optional<SrtEncoding> encoding;
    bool force;
    std::vector<std::string> paths;
  };
  const Row rows[] = {
      {{"videos"}, true, std::nullopt, std::nullopt, false, {"videos"}},
      {{"--length", "90", "--encoding", "UTF-8", "--force", "a.avi", "b"},
       true,
       90,
       SrtEncoding::Utf8,
       true,
       {"a.avi", "b"}},
      {{"--length=auto", "--encoding=cp1251", "x"},
       true,
       std::nullopt,
       SrtEncoding::Cp1251,
       false,
       {"x"}},
      {{"--length", "0", "--", "--force"}, true, 0, std::nullopt, false, {"--force"}},
      {{"--length", "-1", "x"}, false, {}, {}, false, {}},
      {{"--length", "1.5", "x"}, false, {}, {}, false, {}},
      {{"--length"}, false, {}, {}, false, {}},
      {{"--encoding", "koi8-r", "x"}, false, {}, {}, false, {}},
      {{"--settings", "", "x"}, false, {}, {}, false, {}},
      {{"--recursive", "x"}, false, {}, {}, false, {}},
      {{"--force"}, false, {}, {}, false, {}},
      {{"--formats", "srt;vtt", "x"}, false, {}, {}, false, {}},
      {{"--formats"}, false, {}, {}, false, {}},
  };
  for (const Row& row : rows) {
    std::string legend;
    for (const std::string& arg : row.args) legend += arg + " ";
    std::string problem;
    const auto options = ParseSrtOptions(row.args, problem);
    ASSERT_EQ(options.has_value(), row.valid) << legend;
    if (!options) {
      EXPECT_FALSE(problem.empty()) << legend;
      continue;
    }
    EXPECT_EQ(options->LengthSeconds, row.length) << legend;
    EXPECT_EQ(options->Encoding, row.encoding) << legend;
    EXPECT_EQ(options->Force, row.force) << legend;
    EXPECT_EQ(options->Paths, row.paths) << legend;
    EXPECT_FALSE(options->Formats.has_value()) << legend;
  }
  std::string problem;
  const auto formats = ParseSrtOptions({"--formats=VTT,srt", "--formats", "gpx,csv", "x"}, problem);
  ASSERT_TRUE(formats.has_value()) << problem;
  EXPECT_EQ(formats->Formats, (SubtitleFormats{SubtitleFormat::Gpx, SubtitleFormat::Csv}));
}

TEST(SubtitleLength, DurationsAreRoundedUpAfterTheirMilliseconds) {
  const std::pair<double, std::optional<int64_t>> rows[] = {
      {3.4, 4},
      {3.0, 3},
      {3.0004, 3},  // 3.000 s to the millisecond
      {3.0006, 4},
      {0.0, 0},
      {0.0004, 0},
      {-1.0, std::nullopt},
      {std::nan(""), std::nullopt},
      {std::numeric_limits<double>::infinity(), std::nullopt},
      {static_cast<double>(kLongestVideoSeconds), kLongestVideoSeconds},
      {static_cast<double>(kLongestVideoSeconds) + 1, std::nullopt},
  };
  for (const auto& [seconds, expected] : rows)
    EXPECT_EQ(WholeSecondsCovering(seconds), expected) << seconds;
}

TEST(SubtitleLength, AGivenLengthWinsThenTheVideosThenTheSetting) {
  const double setting = SecondsToDays(60);
  const SubtitleLength given = ChooseLength(10, 3.4, setting);
  EXPECT_EQ(given.Source, LengthSource::Given);
  EXPECT_EQ(given.Seconds, 10);
  EXPECT_EQ(given.Days, SecondsToDays(10));

  const SubtitleLength video = ChooseLength(std::nullopt, 3.4, setting);
  EXPECT_EQ(video.Source, LengthSource::Video);
  EXPECT_EQ(video.Seconds, 4);
  EXPECT_EQ(video.Days, SecondsToDays(4));

  // The setting's days exactly as the program holds them, so both write the
  // same bytes.
  for (const std::optional<double> unknown : {std::optional<double>(), std::optional(1e12)}) {
    const SubtitleLength fallback = ChooseLength(std::nullopt, unknown, setting);
    EXPECT_EQ(fallback.Source, LengthSource::Setting);
    EXPECT_EQ(fallback.Seconds, 60);
    EXPECT_EQ(fallback.Days, setting);
  }
}

TEST(ToolSettings, TheNamedFileThenTheOneBesideTheToolThenTheCurrentDirectorys) {
  TempDir tool, current;
  const std::string exe = tool.File("orvitel-srt.exe");
  InDirectory in(current.Path());
  EXPECT_EQ(FindSettingsFile("", exe), "");
  current.Write(kSettingsFileName, "");
  EXPECT_EQ(FindSettingsFile("", exe), kSettingsFileName);
  tool.Write(kSettingsFileName, "");
  EXPECT_EQ(FindSettingsFile("", exe), tool.File(kSettingsFileName));
  EXPECT_EQ(FindSettingsFile("other.ini", exe), "other.ini");
}

TEST(ToolSettings, ReadAsTheProgramReadsThemLessThePort) {
  TempDir dir;
  dir.Write(kSettingsFileName,
            "[OutPut]\r\nText3=%Speed%\r\n[General]\r\nGpsDataDir=track\r\nVideoFileLength=7\r\n"
            "SrtEncoding=utf-16\r\nSubtitleFormats=srt,mp4\r\n");
  std::string problem;
  const auto settings = ReadToolSettings(dir.File(kSettingsFileName), '.', problem);
  ASSERT_TRUE(settings.has_value()) << problem;
  EXPECT_EQ(settings->Values.FTexts[3], "%Speed%");
  EXPECT_EQ(settings->Values.FGpsDataDir, std::string("track") + kPathDelimiter);
  EXPECT_EQ(settings->Values.FVideoFileLength, SecondsToDays(7));
  // No port: the program's reason to quit is none of the tool's business.
  ASSERT_EQ(settings->Messages.size(), 2u);
  EXPECT_EQ(settings->Messages[0].Kind, SettingsProblem::BadSrtEncoding);
  EXPECT_EQ(SettingsMessageText(settings->Messages[0]),
            "SrtEncoding 'utf-16' is not cp1251 or utf-8, cp1251 is used");
  EXPECT_EQ(
      SettingsMessageText(settings->Messages[1]),
      "SubtitleFormats 'srt,mp4' is not a comma list of srt, vtt, ass, gpx, csv, srt is used");

  EXPECT_FALSE(ReadToolSettings(dir.File("missing.ini"), '.', problem).has_value());
  EXPECT_NE(problem.find("missing.ini"), std::string::npos);
  EXPECT_FALSE(ReadToolSettings(dir.Path(), '.', problem).has_value());
}

TEST(VideoList, AFoldersVideosInNameOrderAndVideoFilesAsGiven) {
  TempDir dir;
  for (const char* name :
       {"b.MP4", "a.avi", "c.mkv.part", "d.webm", "e.MoV", "f.mkv", "notes.txt", ".avi", "g.srt"})
    dir.Write(name, "");
  std::filesystem::create_directory(dir.File("sub.avi"));
  dir.Write(std::string("sub.avi") + kPathDelimiter + "h.avi", "");

  std::filesystem::create_directory(dir.File("none"));
  dir.Write(std::string("none") + kPathDelimiter + "CAM1_240517_134501_250.srt", "");

  const std::string folder = dir.Path() + kPathDelimiter;
  const VideoListing listing = ListVideos({dir.Path(), dir.File("g.srt"), dir.File("nothing.avi"),
                                           dir.File("e.MoV"), dir.File("none")});
  EXPECT_EQ(listing.Videos,
            (std::vector<std::string>{folder + "a.avi", folder + "b.MP4", folder + "d.webm",
                                      folder + "e.MoV", folder + "f.mkv", folder + "e.MoV"}));
  EXPECT_EQ(listing.Problems, std::vector<std::string>{dir.File("nothing.avi")});
  // A named file that is no video is not taken for one (its SRT file would
  // be itself).
  EXPECT_EQ(listing.NotVideos, std::vector<std::string>{dir.File("g.srt")});
  EXPECT_EQ(listing.EmptyFolders, std::vector<std::string>{dir.File("none")});

  // A folder named with its trailing separator gets no second one.
  EXPECT_EQ(ListVideos({folder}).Videos.front(), folder + "a.avi");
}

TEST(VideoNameProblem, NamesThePartThatDoesNotDecode) {
  const std::pair<const char*, const char*> rows[] = {
      {"CAM2_240517_134501_250.mp4", ""},
      {"holiday.mp4", "it does not begin with CAM"},
      {"cam2_240517_134501_250.mp4", "it does not begin with CAM"},
      {"CAM0_240517_134501_250.mp4", "the camera after CAM is not 1 to 8"},
      {"CAM9_240517_134501_250.mp4", "the camera after CAM is not 1 to 8"},
      {"CAM", "the camera after CAM is not 1 to 8"},
      {"CAM2_240517_134501.mp4", "it is not laid out as CAM<n>_YYMMDD_HHMMSS_mmm.<ext>"},
      {"CAM2-240517-134501-250.mp4", "it is not laid out as"},
      {"CAM2_24O517_134501_250.mp4", "it is not laid out as"},
      {"CAM2_240230_134501_250.mp4", "there is no date 240230 (YYMMDD)"},
      {"CAM2_230229_134501_250.mp4", "there is no date 230229"},
      {"CAM2_240517_250000_000.mp4", "there is no time 250000_000 (HHMMSS_mmm)"},
      {"CAM2_240517_136001_250.mp4", "there is no time 136001_250"},
  };
  for (const auto& [name, expected] : rows) {
    const std::string problem = VideoNameProblem(name);
    if (*expected == '\0')
      EXPECT_EQ(problem, "") << name;
    else
      EXPECT_EQ(problem.rfind(expected, 0), 0u) << name << ": " << problem;
  }
}

TEST(NoDataReason, TheFolderNotSetMissingOrWithoutADayFileThen) {
  TempDir dir;
  const std::string track = dir.Path() + kPathDelimiter;
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 5, 17, start));
  start += 0.5;
  EXPECT_EQ(NoDataReason("", start, 0), "GpsDataDir is not set, so no track file is read");
  EXPECT_NE(NoDataReason(track + "gone" + kPathDelimiter, start, 0).find("does not exist"),
            std::string::npos);
  EXPECT_NE(NoDataReason(track, start, 0).find("has no day file for the video's time (2024-05-17"),
            std::string::npos);
  // A file of a day the subtitles do not read changes nothing; one of the
  // day before does.
  dir.Write(ExtractFileName(GpsDataFileName(track, start + 3)), "");
  EXPECT_NE(NoDataReason(track, start, 0).find("has no day file"), std::string::npos);
  dir.Write(ExtractFileName(GpsDataFileName(track, start - 1)), "");
  EXPECT_NE(NoDataReason(track, start, 0).find("hold no record from the video's time"),
            std::string::npos);
}

TEST(SrtOwners, OneSrtFileHoweverItIsSpelled) {
  TempDir dir;
  dir.Write("CAM1_X.srt", "");
  SrtOwners owners;
  const std::string mkv = dir.File("CAM1_X.mkv");
  EXPECT_EQ(SidecarPath(mkv, SubtitleFormat::Srt), dir.File("CAM1_X.srt"));
  EXPECT_FALSE(owners.OwnerOf(SidecarPath(mkv, SubtitleFormat::Srt)).has_value());
  owners.Claim(SidecarPath(mkv, SubtitleFormat::Srt), mkv);
  const std::string other = dir.Path() + kPathDelimiter + "." + kPathDelimiter + "CAM1_X.avi";
  EXPECT_EQ(owners.OwnerOf(SidecarPath(other, SubtitleFormat::Srt)), mkv);
  EXPECT_FALSE(owners.OwnerOf(dir.File("CAM2_X.srt")).has_value());
}

// The tool words a day file it cannot read in English, naming the file, and
// the program's log text (Russian, code page 1251) never reaches it.
TEST(SubtitleVideo, ADayFileThatCannotBeReadIsToldInTheToolsWords) {
  TempDir dir;
  const std::string track = dir.Path() + kPathDelimiter;
  TDateTime start = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 5, 17, start));
  const std::string dayFile = GpsDataFileName(track, start);
  dir.Write(ExtractFileName(dayFile), std::string(1, '\x09') + std::string(120, 'x'));
  dir.Write("CAM1_240517_134501_250.avi", "");
  BatchSettings settings;
  settings.LengthSeconds = 2;
  settings.Subtitles.Track.Dir = track;
  std::vector<std::string> warnings;
  const VideoReport report = SubtitleVideo(
      dir.File("CAM1_240517_134501_250.avi"), settings,
      [&warnings](const std::string& message, int32_t) { warnings.push_back(message); });
  EXPECT_EQ(report.Outcome, VideoOutcome::Written) << report.Line;
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "the day file " + dayFile +
                             " cannot be read to its end (Incorrect version); its records before "
                             "that are used");
}

}  // namespace
}  // namespace orvitel::tools
