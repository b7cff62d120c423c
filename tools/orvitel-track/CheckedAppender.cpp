#include "CheckedAppender.h"

#include <cstdio>

#include "ToolPlatform.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "track/TrackFiles.h"

namespace orvitel::tools {
namespace {

bool IsSeparator(char c) { return IsPathDelimiter(c) || c == '/'; }

bool Failed(const std::string& dayFile, const std::string& reason) {
  std::fprintf(stderr, "orvitel-track: cannot append to %s: %s\n", dayFile.c_str(),
               TerminalText(reason).c_str());
  return false;
}

}  // namespace

std::string FolderPrefix(const std::string& dir) {
  if (dir.empty() || IsSeparator(dir.back())) return dir;
  return dir + kPathDelimiter;
}

bool CheckedAppender::Append(const std::string& dir, const TGpsDataType& record, TDateTime time) {
  const std::string dayFile = GpsDataFileName(dir, time);
  std::string folder = dir;
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  // The recorder's folder is made by the program; a tool's is named by hand,
  // and a typing error must not become a folder.
  if (dir.empty() || !DirectoryExists(folder)) return Failed(dayFile, "no such folder");
  // A fresh appender logs its first failure as "...<day file>: <reason>";
  // the size cannot tell, as mending a torn end may shrink the file.
  bool failed = false;
  std::string reason = "the record was not written";
  FAppender.Append(dir, record, time, [&](const std::string& message, int32_t) {
    const size_t at = message.find(dayFile + ": ");
    if (at == std::string::npos) return;
    failed = true;
    reason = message.substr(at + dayFile.size() + 2);
  });
  if (failed || !FileExists(dayFile)) return Failed(dayFile, reason);
  return true;
}

}  // namespace orvitel::tools
