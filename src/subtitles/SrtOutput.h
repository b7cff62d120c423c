#pragma once
// The entries of an SRT file, collected and written in large pieces. After a
// write that fails part-way only the bytes that did not go are kept, so that
// trying again never writes the same bytes twice.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "subtitles/SrtEncoding.h"

namespace orvitel {

class SrtOutput {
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

  // The encoding's preamble (a byte-order mark for UTF-8) goes first.
  SrtOutput(std::unique_ptr<File> file, SrtEncoding encoding);

  // One entry: its index, its time line in milliseconds from the video's
  // start, its text and the two empty lines. Raises the file's errors.
  void Entry(int64_t index, int64_t startMs, int64_t endMs, const std::string& text);
  void Close();
  // On the way out with an error: the entries made so far still go to the
  // file, as far as it takes them.
  void Abandon() noexcept;

 private:
  void Flush();

  std::unique_ptr<File> FFile;
  SrtEncoding FEncoding;
  std::string FPending;
};

}  // namespace orvitel
