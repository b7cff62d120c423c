#include "subtitles/SrtOutput.h"

#include <algorithm>

#include "core/Numbers.h"
#include "subtitles/SrtTime.h"

namespace orvitel {
namespace {

const std::string kCrLf = "\r\n";
// Written to the file in pieces of about this size.
constexpr size_t kWriteChunk = 64 * 1024;

}  // namespace

SrtOutput::SrtOutput(std::unique_ptr<File> file, SrtEncoding encoding)
    : FFile(std::move(file)), FEncoding(encoding), FPending(SrtPreamble(encoding)) {}

void SrtOutput::Entry(int64_t index, int64_t startMs, int64_t endMs, const std::string& text) {
  FPending += IntToStr(index);
  FPending += kCrLf;
  FPending += SrtTimeRangeMs(startMs, endMs);
  FPending += kCrLf;
  AppendSrtText(FPending, text, FEncoding);
  FPending += kCrLf;
  FPending += kCrLf;
  FPending += kCrLf;
  if (FPending.size() >= kWriteChunk) Flush();
}

void SrtOutput::Close() {
  Flush();
  FFile->Close();
}

void SrtOutput::Abandon() noexcept {
  try {
    Flush();
  } catch (...) {
  }
}

void SrtOutput::Flush() {
  const int64_t before = FFile->Position();
  try {
    FFile->Write(FPending.data(), FPending.size());
  } catch (...) {
    // What went is never written again; the rest waits for another try.
    const int64_t put =
        std::clamp<int64_t>(FFile->Position() - before, 0, static_cast<int64_t>(FPending.size()));
    FPending.erase(0, static_cast<size_t>(put));
    throw;
  }
  FPending.clear();
}

}  // namespace orvitel
