#pragma once
// A file opened for one operation: byte-granular reads and writes with the
// errors the track files and the subtitle writer report. Other openers may
// read and write the same file meanwhile (a second instance can load a day
// file while the recording instance appends to it).

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Errors.h"
#include "core/FileSystem.h"

namespace orvitel {

// The file ended inside a read ("Read beyond end of file").
class EReadBeyondEnd : public EInOutError {
 public:
  EReadBeyondEnd() : EInOutError("Read beyond end of file") {}
};

class TBinaryFile {
 public:
  using Mode = FileOpenMode;

  // Throws EInOutError when the file cannot be opened.
  TBinaryFile(const std::string& path, Mode mode);
  ~TBinaryFile();  // closes; never throws
  TBinaryFile(const TBinaryFile&) = delete;
  TBinaryFile& operator=(const TBinaryFile&) = delete;

  // Delivers all the bytes or throws EInOutError (EReadBeyondEnd when the
  // file ends first). Bytes another opener appends meanwhile are read too.
  void Read(void* buffer, size_t size);
  // Writes all the bytes or throws EInOutError.
  void Write(const void* data, size_t size);

  int64_t Position() const { return FPosition; }
  int64_t Size();
  void SeekToEnd();
  // Throws EInOutError when the position cannot be set.
  void Seek(int64_t position);
  // Cuts the file back to the given length; throws EInOutError.
  void Truncate(int64_t length);

  // Throws EInOutError when buffered bytes cannot be written.
  void Close();
  // Closes the file and cuts it back to the given length, so that bytes of a
  // failed write do not stay behind. False when the cut failed.
  bool CloseAndTruncate(int64_t length) noexcept;

  const std::string& Path() const { return FPath; }

 private:
  // Reading goes through a buffer of our own: a record is read field by
  // field, and the stream's own calls cost a lock each.
  size_t Refill();

  std::FILE* FFile = nullptr;
  std::string FPath;
  int64_t FPosition = 0;
  bool FBuffered = false;
  std::string FBuffer;
  size_t FBufferAt = 0;  // next unread byte of FBuffer
};

}  // namespace orvitel
