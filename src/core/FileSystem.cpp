#include "core/FileSystem.h"

#include "core/FileSystemOs.h"
#include "core/Paths.h"

namespace orvitel {

PathInfo PathInfoOf(const std::string& path) {
  PathInfo info;
  info.Kind = PathKindOf(path, &info.Size);
  return info;
}

bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& text) {
  std::FILE* file = OpenFile(path, FileOpenMode::Read);
  if (file == nullptr) return false;
  text.resize(maxBytes);
  const std::size_t got = std::fread(text.data(), 1, maxBytes, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  text.resize(got);
  return !failed;
}

bool FileExists(const std::string& path) { return PathKindOf(path) == PathKind::File; }

bool DirectoryExists(const std::string& path) { return PathKindOf(path) == PathKind::Directory; }

bool ForceDirectories(const std::string& path) {
  std::string dir = path;
  while (dir.size() > 1 && IsPathSeparator(dir.back())) dir.pop_back();
  if (dir.empty()) return false;
  if (DirectoryExists(dir)) return true;
  size_t cut = dir.size();
  while (cut > 0 && !IsPathSeparator(dir[cut - 1])) --cut;
  // The parent first; a drive ("C:") or the root ends the walk up.
  if (cut > 1) {
    const std::string parent = dir.substr(0, cut - 1);
    if (!(parent.size() == 2 && parent[1] == ':') && !ForceDirectories(parent)) return false;
  }
  return MakeDirectory(dir) || DirectoryExists(dir);
}

}  // namespace orvitel
