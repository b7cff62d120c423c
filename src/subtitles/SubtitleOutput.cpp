#include "subtitles/SubtitleOutput.h"

#include <algorithm>
#include <utility>

namespace orvitel {
namespace {

// Written to the file in pieces of about this size.
constexpr size_t kWriteChunk = 64 * 1024;

}  // namespace

SubtitleOutput::SubtitleOutput(std::unique_ptr<File> file, std::unique_ptr<CueWriter> writer)
    : FFile(std::move(file)), FWriter(std::move(writer)) {
  FWriter->Begin(FPending);
}

void SubtitleOutput::Cue(const SubtitleCue& cue) {
  FWriter->Cue(cue, FPending);
  Collected();
}

void SubtitleOutput::Collected() {
  if (FPending.size() >= kWriteChunk) Flush();
}

void SubtitleOutput::Close() {
  FWriter->End(FPending);
  Flush();
  FFile->Close();
}

void SubtitleOutput::Abandon() noexcept {
  try {
    Flush();
  } catch (...) {
  }
}

void SubtitleOutput::Flush() {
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
