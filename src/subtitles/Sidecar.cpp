#include "subtitles/Sidecar.h"

#include <array>
#include <utility>

#include "core/Paths.h"
#include "subtitles/SrtOutput.h"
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
                                                        SrtEncoding);

// A format is a row: its file name extension and the output of its writer.
struct FormatRow {
  SubtitleFormat Format;
  const char* Extension;
  OutputMaker MakeOutput;
};
constexpr std::array<FormatRow, 1> kFormats = {{
    {SubtitleFormat::Srt, ".srt",
     [](std::unique_ptr<SubtitleOutput::File> file,
        SrtEncoding encoding) -> std::unique_ptr<SubtitleOutput> {
       return std::make_unique<SrtOutput>(std::move(file), encoding);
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
                                              SrtEncoding encoding) {
  return RowOf(format).MakeOutput(std::make_unique<SidecarFile>(SidecarPath(videoPath, format)),
                                  encoding);
}

}  // namespace orvitel
