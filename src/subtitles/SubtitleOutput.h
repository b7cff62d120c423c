#pragma once
// A sidecar file being written: the bytes its format's writer makes from the
// cues, collected and written in large pieces. After a write that fails
// part-way only the bytes that did not go are kept, so that trying again
// never writes the same bytes twice. Every format is written through here.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "subtitles/CueWriter.h"
#include "subtitles/SubtitleCue.h"

namespace orvitel {

class SubtitleOutput {
 public:
  // Where the bytes go. Write puts all of them or raises EInOutError, and
  // Position counts every byte that went, those of a failed write included.
  class File {
   public:
    virtual ~File() = default;
    virtual void Write(const void* data, size_t size) = 0;
    virtual int64_t Position() const = 0;
    virtual void Close() = 0;
  };

  // What the writer puts before the first cue goes first.
  SubtitleOutput(std::unique_ptr<File> file, std::unique_ptr<CueWriter> writer);
  virtual ~SubtitleOutput() = default;
  SubtitleOutput(const SubtitleOutput&) = delete;
  SubtitleOutput& operator=(const SubtitleOutput&) = delete;

  // Raises the file's errors.
  void Cue(const SubtitleCue& cue);
  // The writer's ending, then everything still held, then the file closed.
  void Close();
  // On the way out with an error: what was made so far still goes to the
  // file, as far as it takes it; the file gets no ending.
  void Abandon() noexcept;

 protected:
  // For a format's own additions between cues: bytes appended here, then
  // Collected, go out in turn with the writer's.
  std::string& Pending() { return FPending; }
  void Collected();

 private:
  void Flush();

  std::unique_ptr<File> FFile;
  std::unique_ptr<CueWriter> FWriter;
  std::string FPending;
};

}  // namespace orvitel
