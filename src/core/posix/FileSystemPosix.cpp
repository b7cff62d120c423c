// The file system on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>

#include "core/FileSystem.h"
#include "core/FileSystemOs.h"
#include "core/Paths.h"

namespace orvitel {

const char kPathDelimiter = '/';

bool IsPathDelimiter(char c) { return c == '/'; }

bool IsPathSeparator(char c) { return c == '/'; }

void UseUtf8Paths() {}  // a name is its bytes

PathKind PathKindOf(const std::string& path, int64_t* size) {
  struct stat buffer {};
  if (path.empty() || stat(path.c_str(), &buffer) != 0) return PathKind::None;
  if (size != nullptr) *size = static_cast<int64_t>(buffer.st_size);
  if (S_ISREG(buffer.st_mode)) return PathKind::File;
  if (S_ISDIR(buffer.st_mode)) return PathKind::Directory;
  return PathKind::Other;
}

bool MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777) == 0; }

namespace {

// Modes fopen has no letters for.
std::FILE* OpenDescriptor(const std::string& path, int flags, const char* streamMode) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, streamMode);
  if (file == nullptr) {
    const int error = errno;
    close(fd);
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
    case FileOpenMode::OpenOrCreate:
      return OpenDescriptor(path, O_RDWR | O_CREAT, "r+b");
    case FileOpenMode::CreateNew:
      return OpenDescriptor(path, O_WRONLY | O_CREAT | O_EXCL, "wb");
  }
  return nullptr;
}

bool TruncateFile(std::FILE* file, int64_t length) {
  if (file == nullptr || length < 0 || std::fflush(file) != 0) return false;
  return ftruncate(fileno(file), static_cast<off_t>(length)) == 0;
}

int64_t FileSize(std::FILE* file) {
  if (file == nullptr || std::fflush(file) != 0) return -1;
  struct stat buffer {};
  if (fstat(fileno(file), &buffer) != 0) return -1;
  return static_cast<int64_t>(buffer.st_size);
}

bool SeekFile(std::FILE* file, int64_t offset, int origin) {
  return file != nullptr && fseeko(file, static_cast<off_t>(offset), origin) == 0;
}

int64_t TellFile(std::FILE* file) {
  if (file == nullptr) return -1;
  return static_cast<int64_t>(ftello(file));
}

void SetBinaryStdio() {}

}  // namespace orvitel
