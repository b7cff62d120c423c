#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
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

}  // namespace
}  // namespace orvitel
