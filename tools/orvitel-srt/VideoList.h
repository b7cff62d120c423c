#pragma once
// The videos that orvitel-srt's paths stand for.

#include <string>
#include <vector>

#include "VideoFileNames.h"

namespace orvitel::tools {

struct VideoListing {
  std::vector<std::string> Videos;
  std::vector<std::string> Problems;      // paths that are neither a file nor a readable folder
  std::vector<std::string> NotVideos;     // files named that have no video extension
  std::vector<std::string> EmptyFolders;  // folders that hold no video file
};

// A video file stands for itself; a folder for its video files in name
// order, without its subfolders. Paths keep their order.
VideoListing ListVideos(const std::vector<std::string>& paths);

}  // namespace orvitel::tools
