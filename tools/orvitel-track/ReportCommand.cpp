#include "ReportCommand.h"

#include <array>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DayFiles.h"
#include "ReportPage.h"
#include "ReportVideos.h"
#include "ToolPlatform.h"
#include "VideoList.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "track/BinaryFile.h"

namespace orvitel::tools {
namespace {

constexpr char kDayFileExtension[] = ".gpsdat";
// The subtitle files the tools write beside videos.
constexpr std::array<std::string_view, 3> kSubtitleExtensions = {".srt", ".vtt", ".ass"};

struct ReportOptions {
  std::vector<std::string> VideoFolders;
  std::string Output;  // empty: standard output
  std::vector<std::string> Paths;
};

int ReportUsage() {
  std::fprintf(stderr,
               "usage: orvitel-track report [--videos dir]... [-o file.html] "
               "<day file or track dir>...\n");
  return 2;
}

std::optional<ReportOptions> ParseOptions(int argc, char** argv) {
  ReportOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--videos" && hasValue)
      options.VideoFolders.push_back(argv[++i]);
    else if (arg == "-o" && hasValue && options.Output.empty())
      options.Output = argv[++i];
    else if (arg.size() > 1 && arg[0] == '-')
      return std::nullopt;
    else
      options.Paths.push_back(arg);
  }
  if (options.Paths.empty()) return std::nullopt;
  return options;
}

// A path as a key for comparing: one separator, no "." parts, and on
// Windows without case.
std::string PathKey(const std::string& path) {
  std::string key;
  for (char c : path) {
    char ch = c == '\\' ? '/' : c;
    if (kPathDelimiter == '\\' && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch == '/' && !key.empty() && key.back() == '/') continue;
    key += ch;
  }
  while (key.rfind("./", 0) == 0) key.erase(0, 2);
  for (size_t at; (at = key.find("/./")) != std::string::npos;) key.erase(at, 2);
  return key;
}

bool EndsWith(const std::string& path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  std::string tail = path.substr(path.size() - extension.size());
  for (char& c : tail)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return tail == extension;
}

// Why the page may not go to output, or empty when it may: the tool never
// writes over what it reads or over a recording.
std::string RefusalOf(const std::string& output, const std::vector<std::string>& reads) {
  if (EndsWith(output, kDayFileExtension)) return "it would be a day file";
  if (IsVideoFileName(ExtractFileName(output))) return "it would be a video";
  for (std::string_view extension : kSubtitleExtensions)
    if (EndsWith(output, extension)) return "it would be a subtitle file";
  if (DirectoryExists(output)) return "it is a folder";
  for (const std::string& path : reads)
    if (PathKey(path) == PathKey(output)) return "it is one of the files the report reads";
  return {};
}

bool WritePage(const std::string& path, const std::string& page) {
  if (path.empty()) {
    SetBinaryStdout();
    if (std::fwrite(page.data(), 1, page.size(), stdout) == page.size() && std::fflush(stdout) == 0)
      return true;
    std::fprintf(stderr, "cannot write to standard output\n");
    return false;
  }
  try {
    TBinaryFile file(path, TBinaryFile::Mode::Create);
    file.Write(page.data(), page.size());
    file.Close();
    return true;
  } catch (const std::exception& error) {
    WriteFormatted(stderr, "%s: %s\n", path.c_str(), error.what());
    return false;
  }
}

}  // namespace

// Every input is read, even after one failed: the page shows what could be
// read, and the exit status says that something could not.
int Report(int argc, char** argv) {
  const std::optional<ReportOptions> options = ParseOptions(argc, argv);
  if (!options) return ReportUsage();

  LoadedDays days = LoadDays(options->Paths);
  VideoFinding found = FindReportVideos(options->VideoFolders);
  if (!options->Output.empty()) {
    std::vector<std::string> reads = options->Paths;
    reads.insert(reads.end(), days.Files.begin(), days.Files.end());
    for (const ReportVideo& video : found.Videos) {
      reads.push_back(video.Path);
      reads.insert(reads.end(), video.Sidecars.begin(), video.Sidecars.end());
    }
    const std::string refusal = RefusalOf(options->Output, reads);
    if (!refusal.empty()) {
      WriteFormatted(stderr, "%s: not written, %s\n", options->Output.c_str(), refusal.c_str());
      return 1;
    }
  }
  bool complete = days.Problems.empty() && found.Problems.empty();
  for (const std::string& problem : days.Problems) WriteFormatted(stderr, "%s\n", problem.c_str());
  for (const std::string& folder : found.Problems)
    WriteFormatted(stderr, "%s: no such file or readable folder of videos\n", folder.c_str());

  ReportContent content;
  content.Samples = SamplesOf(days.Records);
  std::vector<int64_t> times;
  for (const ReportSample& sample : content.Samples) times.push_back(sample.TimeMs);
  content.Videos = VideosOnDaysOf(std::move(found.Videos), times);
  content.Sources = std::move(days.Files);
  content.PagePath = options->Output;
  if (!WritePage(options->Output, BuildReportPage(content))) return 1;
  return complete ? 0 : 1;
}

}  // namespace orvitel::tools
