// An SRT file named where videos are expected ("CAM2_*" matches both) is
// left as it is, even with --force: it would be its own sidecar.

#include <gtest/gtest.h>

#include "BatchVideo.h"
#include "TempDir.h"

namespace orvitel::tools {
namespace {

TEST(SubtitleVideo, AnSrtFileIsNoVideoAndStaysAsItIs) {
  orvitel::testing::TempDir dir;
  BatchSettings settings;
  settings.Force = true;
  settings.LengthSeconds = 2;
  for (const char* name : {"CAM2_240517_134450_000.srt", "CAM2_240517_134455_000.SRT"}) {
    dir.Write(name, "1\r\nkept\r\n");
    const VideoReport report = SubtitleVideo(dir.File(name), settings, nullptr);
    EXPECT_EQ(report.Outcome, VideoOutcome::Skipped) << name << ": " << report.Line;
    EXPECT_EQ(dir.Read(name), "1\r\nkept\r\n") << name;
  }
}

}  // namespace
}  // namespace orvitel::tools
