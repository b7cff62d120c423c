#include "VideoList.h"

#include <algorithm>

#include "ToolPlatform.h"
#include "core/FileSystem.h"
#include "core/Paths.h"

namespace orvitel::tools {
namespace {

// A folder named with its trailing separator ("videos/", "D:\", "D:") takes
// the name directly.
std::string InFolder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && (IsPathDelimiter(folder.back()) || folder.back() == '/'))
    return folder + name;
  return folder + kPathDelimiter + name;
}

// The Windows C run-time finds no folder behind a trailing separator.
bool IsFolder(const std::string& path) {
  std::string bare = path;
  while (bare.size() > 1 && (bare.back() == '/' || bare.back() == kPathDelimiter)) bare.pop_back();
  return DirectoryExists(path) || DirectoryExists(bare);
}

}  // namespace

VideoListing ListVideos(const std::vector<std::string>& paths) {
  VideoListing listing;
  for (const std::string& path : paths) {
    if (FileExists(path)) {
      // Its SRT file would replace the one of a video if the file were taken:
      // a wildcard easily names a video's SRT file with it.
      (IsVideoFileName(path) ? listing.Videos : listing.NotVideos).push_back(path);
      continue;
    }
    auto names = IsFolder(path) ? ListDirectory(path) : std::nullopt;
    if (!names) {
      listing.Problems.push_back(path);
      continue;
    }
    std::sort(names->begin(), names->end());
    const size_t before = listing.Videos.size();
    for (const std::string& name : *names) {
      const std::string video = InFolder(path, name);
      if (IsVideoFileName(name) && FileExists(video)) listing.Videos.push_back(video);
    }
    if (listing.Videos.size() == before) listing.EmptyFolders.push_back(path);
  }
  return listing;
}

}  // namespace orvitel::tools
