// The file system through the Windows C run-time: its calls take paths in
// the ANSI code page, as the program's paths are, and 64-bit offsets.

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include "core/FileSystem.h"
#include "core/FileSystemOs.h"
#include "core/Paths.h"

namespace orvitel {

const char kPathDelimiter = '\\';

// The colon counts because in "C:a.txt" the name starts right after it, with no backslash between.
bool IsPathDelimiter(char c) { return c == '\\' || c == ':'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Any path that exists sets size, a directory too; on None it is left untouched.
PathKind PathKindOf(const std::string& path, int64_t* size) {
  struct _stati64 buffer {};
  if (path.empty() || _stati64(path.c_str(), &buffer) != 0) return PathKind::None;
  if (size != nullptr) *size = static_cast<int64_t>(buffer.st_size);
  if ((buffer.st_mode & _S_IFMT) == _S_IFREG) return PathKind::File;
  if ((buffer.st_mode & _S_IFMT) == _S_IFDIR) return PathKind::Directory;
  return PathKind::Other;
}

bool MakeDirectory(const std::string& path) { return _mkdir(path.c_str()) == 0; }

namespace {

// Modes fopen has no letters for, shared with other openers as fopen's are.
std::FILE* OpenDescriptor(const std::string& path, int flags, const char* streamMode) {
  int fd = -1;
  if (_sopen_s(&fd, path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _SH_DENYNO,
               _S_IREAD | _S_IWRITE) != 0)
    return nullptr;
  std::FILE* file = _fdopen(fd, streamMode);
  // Until _fdopen succeeds the descriptor is still ours to close; afterwards fclose on the stream
  // closes it. _close may overwrite errno, so the first error is kept for the caller.
  if (file == nullptr) {
    const int error = errno;
    _close(fd);
    errno = error;
  }
  return file;
}

}  // namespace

std::FILE* OpenFile(const std::string& path, FileOpenMode mode) {
  switch (mode) {
    case FileOpenMode::Read:
      return std::fopen(path.c_str(), "rb");
    case FileOpenMode::ReadWrite:
      return std::fopen(path.c_str(), "r+b");
    case FileOpenMode::Create:
      return std::fopen(path.c_str(), "wb");
    // "r+b" fails on a missing file and "w+b" empties an existing one; _O_CREAT without _O_TRUNC
    // does neither.
    case FileOpenMode::OpenOrCreate:
      return OpenDescriptor(path, _O_RDWR | _O_CREAT, "r+b");
    // _O_EXCL makes the open fail if the file exists, so test and creation are one step.
    case FileOpenMode::CreateNew:
      return OpenDescriptor(path, _O_WRONLY | _O_CREAT | _O_EXCL, "wb");
  }
  return nullptr;
}

bool TruncateFile(std::FILE* file, int64_t length) {
  // Bytes still buffered would otherwise be written after the cut and could lengthen the file
  // again.
  if (file == nullptr || length < 0 || std::fflush(file) != 0) return false;
  return _chsize_s(_fileno(file), length) == 0;
}

int64_t FileSize(std::FILE* file) {
  // Flushed first so that buffered writes count in the length.
  if (file == nullptr || std::fflush(file) != 0) return -1;
  return _filelengthi64(_fileno(file));
}

bool SeekFile(std::FILE* file, int64_t offset, int origin) {
  return file != nullptr && _fseeki64(file, offset, origin) == 0;
}

int64_t TellFile(std::FILE* file) {
  if (file == nullptr) return -1;
  return _ftelli64(file);
}

// Text mode would turn each LF written into CR LF and end input at Ctrl-Z.
void SetBinaryStdio() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
}

}  // namespace orvitel
