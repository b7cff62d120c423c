#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/Cp1251.h"
#include "core/Paths.h"
#include "subtitles/MakeSubtitles.h"
#include "subtitles/Sidecar.h"

namespace orvitel {
namespace {

// The tool asks SidecarPath whether a video's subtitles exist; the run must
// write exactly there.
TEST(Sidecar, TheRunWritesTheFileSidecarPathNames) {
  struct Case {
    const char* folder;
    const char* name;
    const char* sidecar;
  };
  const Case cases[] = {
      {"videos", "CAM2_240517_134501_250.avi", "CAM2_240517_134501_250.srt"},
      {"videos", "CAM2_240517_134501_250.part.mkv", "CAM2_240517_134501_250.part.srt"},
      {"a.dir", "CAM2_240517_134501_250.", "CAM2_240517_134501_250.srt"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    const std::string folder = dir.File(c.folder);
    std::filesystem::create_directory(folder);
    const std::string video = folder + kPathDelimiter + c.name;
    SubtitleSettings settings;
    settings.Track.Dir = dir.Path() + kPathDelimiter;
    ASSERT_TRUE(MakeSubtitles(video, settings, nullptr).Decoded) << c.name;

    EXPECT_EQ(SidecarPath(video, SubtitleFormat::Srt), folder + kPathDelimiter + c.sidecar);
    EXPECT_TRUE(std::filesystem::is_regular_file(SidecarPath(video, SubtitleFormat::Srt)))
        << c.name;
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1) << c.name;
  }
}

// Every sidecar named goes where SidecarPath says, from one run; the SRT is
// the one the default writes alone.
TEST(Sidecar, OneRunWritesEveryFormatNamedAndTheSrtAsAlone) {
  testing::TempDir dir;
  const std::string video = dir.File("CAM4_240517_134501_250.avi");
  SubtitleSettings settings;
  settings.Track.Dir = dir.Path() + kPathDelimiter;
  settings.Track.VideoFileLength = 3.0 / 86400;
  settings.Texts[4] = "%Speed%";
  ASSERT_EQ(MakeSubtitles(video, settings, nullptr).Written,
            std::vector<std::string>{SidecarPath(video, SubtitleFormat::Srt)});
  const std::string alone = testing::ReadWholeFile(SidecarPath(video, SubtitleFormat::Srt));

  settings.Formats = {SubtitleFormat::Csv, SubtitleFormat::Srt, SubtitleFormat::Vtt,
                      SubtitleFormat::Ass, SubtitleFormat::Gpx};
  std::string log;
  const SubtitleResult result = MakeSubtitles(
      video, settings, [&log](const std::string& message, int32_t) { log += message; });
  std::vector<std::string> expected;
  for (const SubtitleFormat format : settings.Formats) {
    expected.push_back(SidecarPath(video, format));
    EXPECT_GT(std::filesystem::file_size(expected.back()), 0u) << expected.back();
  }
  EXPECT_EQ(result.Written, expected);
  EXPECT_EQ(testing::ReadWholeFile(SidecarPath(video, SubtitleFormat::Srt)), alone);
  EXPECT_NE(log.find(Cp1251("Файлы: CAM4_240517_134501_250.csv CAM4_240517_134501_250.srt")),
            std::string::npos)
      << log;
  // The camera's own style, and the default picture of a video that is not there.
  const std::string ass = testing::ReadWholeFile(SidecarPath(video, SubtitleFormat::Ass));
  EXPECT_NE(ass.find("PlayResX: 1920\r\nPlayResY: 1080\r\n"), std::string::npos);
  EXPECT_NE(ass.find(",Cam4,,"), std::string::npos);
}

// A sidecar that cannot be made (a folder of its name) stops the run with
// the error, after the report is logged.
TEST(Sidecar, ASidecarThatCannotBeMadeRaisesItsError) {
  testing::TempDir dir;
  const std::string video = dir.File("CAM1_240517_134501_250.avi");
  std::filesystem::create_directory(SidecarPath(video, SubtitleFormat::Vtt));
  SubtitleSettings settings;
  settings.Track.Dir = dir.Path() + kPathDelimiter;
  settings.Formats = {SubtitleFormat::Srt, SubtitleFormat::Vtt};
  bool reported = false;
  EXPECT_ANY_THROW(MakeSubtitles(video, settings, [&](const std::string&, int32_t level) {
    if (level == kLogReports) reported = true;
  }));
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace orvitel
