// Writes the SRT file of a 24-hour video over four day files of one record a
// second, and prints the wall time of that run and the process's peak memory.
// Run by hand: build/<dir>/bench/srt_benchmark [template]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "core/Cp1251.h"
#include "core/Paths.h"
#include "subtitles/MakeSubtitles.h"
#include "subtitles/Sidecar.h"
#include "track/TrackFiles.h"

using namespace orvitel;

namespace {

constexpr int kBenchSecondsPerDay = 86400;
constexpr int kDays = 4;

void WriteDayFiles(const std::string& dir, TDateTime firstDay) {
  for (int d = 0; d < kDays; ++d) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(kBenchSecondsPerDay) * kVersion3RecordSize);
    TGpsDataType r;
    r.Sample.Status = 4;
    r.TzBias = -0.125;
    for (int s = 0; s < kBenchSecondsPerDay; ++s) {
      // Half a second after each whole second: two entries a second.
      r.LocalTime = firstDay + d + (s * 1000.0 + 500.0) / 86400000.0;
      r.Sample.GpsTime = r.LocalTime - 0.125;
      r.Sample.Speed = (s % 900) / 10.0;
      r.Sample.Course = s % 360;
      bytes += r.Serialize();
    }
    testing::WriteWholeFile(GpsDataFileName(dir, firstDay + d), bytes);
  }
}

// User plus system time of the process so far, in seconds; the machine may
// be busy with other work, which wall time includes.
double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  testing::TempDir dir;
  const std::string trackDir = dir.Path() + kPathDelimiter;
  TDateTime day = 0;
  TryEncodeDate(2024, 5, 17, day);
  WriteDayFiles(trackDir, day - 1);
  const long setupPeak = PeakKilobytes();

  const RegionalSettings regional = RegionalSettings::Russian();
  SubtitleSettings settings;
  settings.Track = {trackDir, 0, static_cast<double>(kBenchSecondsPerDay) / 24 / 3600};
  settings.Texts[1] =
      argc > 1 ? argv[1] : Cp1251("%Speed% км/ч %Heading%° %GPSDate% %GPSTime% %GpsStatus%");
  settings.Template = {2, nullptr, &regional};
  const std::string video = dir.File("CAM1_240517_080000_000.avi");
  std::string report;

  const double cpuBefore = CpuSeconds();
  const auto started = std::chrono::steady_clock::now();
  MakeSubtitles(video, settings, [&](const std::string& m, int32_t) { report += m; });
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
  const double cpu = CpuSeconds() - cpuBefore;

  const std::string srt = SidecarPath(video, SubtitleFormat::Srt);
  std::printf("srt: %s, %ju bytes\n", srt.c_str(),
              static_cast<uintmax_t>(std::filesystem::file_size(srt)));
  std::printf("%s\n", Utf8FromCp1251(report).c_str());
  std::printf("wall time: %.3f s, cpu time: %.3f s\n", took.count(), cpu);
  std::printf("peak memory: %ld kB (%ld kB after writing the day files)\n", PeakKilobytes(),
              setupPeak);
  return 0;
}
