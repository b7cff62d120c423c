#include "DayFiles.h"

#include <algorithm>
#include <exception>

#include "ToolPlatform.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "track/BinaryFile.h"

namespace orvitel::tools {
namespace {

constexpr char kDayFileExtension[] = ".gpsdat";

bool IsSeparator(char c) { return c == '/' || c == kPathDelimiter; }

}  // namespace

bool IsDayFileName(const std::string& name) {
  const size_t n = sizeof kDayFileExtension - 1;
  if (name.size() <= n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char c = name[name.size() - n + i];
    if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != kDayFileExtension[i])
      return false;
  }
  return true;
}

namespace {

// The Windows C run-time finds no directory behind a trailing separator.
bool IsDirectory(const std::string& path) {
  std::string bare = path;
  while (bare.size() > 1 && IsSeparator(bare.back())) bare.pop_back();
  return DirectoryExists(path) || DirectoryExists(bare);
}

}  // namespace

void LoadDayFile(const std::string& path, LoadedDays& days) {
  days.Files.push_back(path);
  try {
    TBinaryFile file(path, TBinaryFile::Mode::Read);
    const int64_t size = file.Size();
    for (int64_t count = 1; file.Position() < size; ++count) {
      const int64_t at = file.Position();
      TGpsDataType record;
      try {
        record.LoadFromFile(file);
      } catch (const std::exception& error) {
        days.Problems.push_back(path + ": record " + std::to_string(count) + " at byte " +
                                std::to_string(at) + ": " + error.what() +
                                "; the rest of the file is skipped");
        return;
      }
      days.Records.push_back(std::move(record));
    }
  } catch (const std::exception& error) {
    const std::string what = error.what();
    days.Problems.push_back(what.find(path) == std::string::npos ? path + ": " + what : what);
  }
}

DayFileList ListDayFiles(const std::vector<std::string>& paths) {
  DayFileList list;
  for (const std::string& path : paths) {
    if (!IsDirectory(path)) {
      list.Files.push_back(path);
      continue;
    }
    auto names = ListDirectory(path);
    if (!names) {
      list.Problems.push_back(path + ": cannot read the directory");
      continue;
    }
    std::sort(names->begin(), names->end());
    const std::string prefix = IsSeparator(path.back()) ? path : path + kPathDelimiter;
    for (const std::string& name : *names)
      if (IsDayFileName(name) && FileExists(prefix + name)) list.Files.push_back(prefix + name);
  }
  return list;
}

LoadedDays LoadDays(const std::vector<std::string>& paths) {
  DayFileList list = ListDayFiles(paths);
  LoadedDays days;
  days.Problems = std::move(list.Problems);
  for (const std::string& file : list.Files) LoadDayFile(file, days);
  return days;
}

}  // namespace orvitel::tools
