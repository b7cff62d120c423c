#include "subtitles/SrtOutput.h"

#include <utility>

#include "subtitles/SrtWriter.h"

namespace orvitel {

SrtOutput::SrtOutput(std::unique_ptr<File> file, SrtEncoding encoding)
    : SubtitleOutput(std::move(file), std::make_unique<SrtWriter>(encoding)), FEncoding(encoding) {}

void SrtOutput::Entry(int64_t index, int64_t startMs, int64_t endMs, const std::string& text) {
  AppendSrtEntry(Pending(), index, startMs, endMs, text, FEncoding);
  Collected();
}

}  // namespace orvitel
