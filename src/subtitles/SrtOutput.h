#pragma once
// The SRT sidecar: a subtitle output whose writer is SRT's, in the file's
// encoding (a UTF-8 file begins with its byte-order mark).

#include <cstdint>
#include <memory>
#include <string>

#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleOutput.h"

namespace orvitel {

class SrtOutput final : public SubtitleOutput {
 public:
  SrtOutput(std::unique_ptr<File> file, SrtEncoding encoding);

  // One entry numbered and timed by the caller (milliseconds from the
  // video's start), for a caller that makes entries rather than cues; its
  // text and the two empty lines follow. Raises the file's errors.
  void Entry(int64_t index, int64_t startMs, int64_t endMs, const std::string& text);

 private:
  SrtEncoding FEncoding;
};

}  // namespace orvitel
