// The file system through the Windows C run-time, with 64-bit offsets. The
// program's paths are in the ANSI code page and go to the run-time's 8-bit
// calls as they always have; a tool's paths are UTF-8 and go to its
// wide-character calls, so that any name can be reached.

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include <cerrno>
#include <string_view>

#include "core/FileSystem.h"
#include "core/FileSystemOs.h"
#include "core/Paths.h"

namespace orvitel {

const char kPathDelimiter = '\\';

// The colon counts because in "C:a.txt" the name starts right after it, with no backslash between.
bool IsPathDelimiter(char c) { return c == '\\' || c == ':'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

namespace {

// Written once at a tool's start, before any other thread, and read after.
bool gUtf8Paths = false;

// Empty, with errno set, for an empty name and for text that is not UTF-8:
// no file is named so.
std::wstring WidePath(const std::string& utf8) {
  const int size = static_cast<int>(utf8.size());
  const int length = utf8.empty() ? 0
                                  : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                                        size, nullptr, 0);
  // A name with a NUL inside would name another file.
  if (length <= 0 || utf8.find('\0') != std::string::npos) {
    errno = ENOENT;
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

int StatPath(const std::string& path, struct _stati64* buffer) {
  if (!gUtf8Paths) return _stati64(path.c_str(), buffer);
  const std::wstring wide = WidePath(path);
  return wide.empty() ? -1 : _wstati64(wide.c_str(), buffer);
}

}  // namespace

void UseUtf8Paths() { gUtf8Paths = true; }

PathKind PathKindOf(const std::string& path, int64_t* size) {
  struct _stati64 buffer {};
  if (path.empty() || StatPath(path, &buffer) != 0) return PathKind::None;
  if (size != nullptr) *size = static_cast<int64_t>(buffer.st_size);
  if ((buffer.st_mode & _S_IFMT) == _S_IFREG) return PathKind::File;
  if ((buffer.st_mode & _S_IFMT) == _S_IFDIR) return PathKind::Directory;
  return PathKind::Other;
}

bool MakeDirectory(const std::string& path) {
  if (!gUtf8Paths) return _mkdir(path.c_str()) == 0;
  const std::wstring wide = WidePath(path);
  return !wide.empty() && _wmkdir(wide.c_str()) == 0;
}

namespace {

// Modes fopen has no letters for, shared with other openers as fopen's are.
std::FILE* OpenDescriptor(const std::string& path, int flags, const char* streamMode) {
  int fd = -1;
  flags |= _O_BINARY | _O_NOINHERIT;
  if (gUtf8Paths) {
    const std::wstring wide = WidePath(path);
    if (wide.empty() || _wsopen_s(&fd, wide.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0)
      return nullptr;
  } else if (_sopen_s(&fd, path.c_str(), flags, _SH_DENYNO, _S_IREAD | _S_IWRITE) != 0) {
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, streamMode);
  if (file == nullptr) {
    const int error = errno;
    _close(fd);
    errno = error;
  }
  return file;
}

std::FILE* OpenStream(const std::string& path, std::string_view mode) {
  if (!gUtf8Paths) return std::fopen(path.c_str(), std::string(mode).c_str());
  const std::wstring wide = WidePath(path);
  return wide.empty() ? nullptr
                      : _wfopen(wide.c_str(), std::wstring(mode.begin(), mode.end()).c_str());
}

}  // namespace

std::FILE* OpenFile(const std::string& path, FileOpenMode mode) {
  switch (mode) {
    case FileOpenMode::Read:
      return OpenStream(path, "rb");
    case FileOpenMode::ReadWrite:
      return OpenStream(path, "r+b");
    case FileOpenMode::Create:
      return OpenStream(path, "wb");
    case FileOpenMode::OpenOrCreate:
      return OpenDescriptor(path, _O_RDWR | _O_CREAT, "r+b");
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
