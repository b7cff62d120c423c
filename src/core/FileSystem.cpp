#include "core/FileSystem.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace orvitel {
namespace {

#ifdef _WIN32
using StatBuffer = struct _stati64;
int StatPath(const std::string& path, StatBuffer& buffer) {
  return _stati64(path.c_str(), &buffer);
}
int MakeDirectory(const std::string& path) { return _mkdir(path.c_str()); }
bool IsSeparator(char c) { return c == '\\' || c == '/'; }
#else
using StatBuffer = struct stat;
int StatPath(const std::string& path, StatBuffer& buffer) { return stat(path.c_str(), &buffer); }
int MakeDirectory(const std::string& path) { return mkdir(path.c_str(), 0777); }
bool IsSeparator(char c) { return c == '/'; }
#endif

}  // namespace

bool FileExists(const std::string& path) {
  StatBuffer buffer{};
  return !path.empty() && StatPath(path, buffer) == 0 && (buffer.st_mode & S_IFMT) == S_IFREG;
}

bool DirectoryExists(const std::string& path) {
  StatBuffer buffer{};
  return !path.empty() && StatPath(path, buffer) == 0 && (buffer.st_mode & S_IFMT) == S_IFDIR;
}

bool ForceDirectories(const std::string& path) {
  std::string dir = path;
  while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  size_t cut = dir.size();
  while (cut > 0 && !IsSeparator(dir[cut - 1])) --cut;
  // The parent first; a drive ("C:") or the root ends the walk up.
  if (cut > 1) {
    const std::string parent = dir.substr(0, cut - 1);
    if (!(parent.size() == 2 && parent[1] == ':') && !ForceDirectories(parent)) return false;
  }
  return MakeDirectory(dir) == 0 || DirectoryExists(dir);
}

bool TruncateFile(std::FILE* file, int64_t length) {
  if (file == nullptr || length < 0 || std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _chsize_s(_fileno(file), length) == 0;
#else
  return ftruncate(fileno(file), static_cast<off_t>(length)) == 0;
#endif
}

int64_t FileSize(std::FILE* file) {
  if (file == nullptr || std::fflush(file) != 0) return -1;
#ifdef _WIN32
  return _filelengthi64(_fileno(file));
#else
  struct stat buffer {};
  if (fstat(fileno(file), &buffer) != 0) return -1;
  return static_cast<int64_t>(buffer.st_size);
#endif
}

}  // namespace orvitel
