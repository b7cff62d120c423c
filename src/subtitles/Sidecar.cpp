#include "subtitles/Sidecar.h"

#include <array>
#include <utility>

#include "core/Paths.h"
#include "subtitles/SrtOutput.h"
#include "subtitles/TrackSidecarWriter.h"
#include "subtitles/VttWriter.h"
#include "track/BinaryFile.h"

namespace orvitel {
namespace {

// A sidecar on disk.
class SidecarFile final : public SubtitleOutput::File {
 public:
  explicit SidecarFile(const std::string& path) : FFile(path, TBinaryFile::Mode::Create) {}
  void Write(const void* data, size_t size) override { FFile.Write(data, size); }
  int64_t Position() const override { return FFile.Position(); }
  void Close() override { FFile.Close(); }

 private:
  TBinaryFile FFile;
};

using OutputMaker = std::unique_ptr<SubtitleOutput> (*)(std::unique_ptr<SubtitleOutput::File>,
                                                        const SidecarOptions&);

template <typename Writer, typename... Args>
std::unique_ptr<SubtitleOutput> WrittenBy(std::unique_ptr<SubtitleOutput::File> file,
                                          Args... args) {
  return std::make_unique<SubtitleOutput>(std::move(file), std::make_unique<Writer>(args...));
}

// A format is a row: its file name extension and the output of its writer.
struct FormatRow {
  SubtitleFormat Format;
  const char* Extension;
  OutputMaker MakeOutput;
};
constexpr std::array<FormatRow, 5> kFormats = {{
    {SubtitleFormat::Srt, ".srt",
     [](std::unique_ptr<SubtitleOutput::File> file,
        const SidecarOptions& options) -> std::unique_ptr<SubtitleOutput> {
       return std::make_unique<SrtOutput>(std::move(file), options.Encoding);
     }},
    {SubtitleFormat::Vtt, ".vtt",
     [](std::unique_ptr<SubtitleOutput::File> file, const SidecarOptions&) {
       return WrittenBy<VttWriter>(std::move(file));
     }},
    {SubtitleFormat::Ass, ".ass",
     [](std::unique_ptr<SubtitleOutput::File> file, const SidecarOptions& options) {
       return WrittenBy<AssWriter>(std::move(file), options.Layout);
     }},
    {SubtitleFormat::Gpx, ".gpx",
     [](std::unique_ptr<SubtitleOutput::File> file, const SidecarOptions& options) {
       return WrittenBy<TrackSidecarWriter>(std::move(file), TrackSidecarWriter::Kind::Gpx,
                                            options.TimeShift);
     }},
    {SubtitleFormat::Csv, ".csv",
     [](std::unique_ptr<SubtitleOutput::File> file, const SidecarOptions& options) {
       return WrittenBy<TrackSidecarWriter>(std::move(file), TrackSidecarWriter::Kind::Csv,
                                            options.TimeShift);
     }},
}};

const FormatRow& RowOf(SubtitleFormat format) {
  for (const FormatRow& row : kFormats)
    if (row.Format == format) return row;
  return kFormats[0];
}

}  // namespace

std::string SidecarPath(const std::string& videoPath, SubtitleFormat format) {
  return ChangeFileExt(videoPath, RowOf(format).Extension);
}

std::unique_ptr<SubtitleOutput> CreateSidecar(const std::string& videoPath, SubtitleFormat format,
                                              const SidecarOptions& options) {
  return RowOf(format).MakeOutput(std::make_unique<SidecarFile>(SidecarPath(videoPath, format)),
                                  options);
}

}  // namespace orvitel
