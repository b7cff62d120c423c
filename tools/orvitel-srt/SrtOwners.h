#pragma once
// The SRT files a run has made or kept, and for which video: two videos
// that differ only in their extension (CAM1_X.avi, CAM1_X.mkv), or one
// named twice, share one SRT file, which must not be made twice over.

#include <map>
#include <optional>
#include <string>

#include "FileIdentity.h"

namespace orvitel::tools {

class SrtOwners {
 public:
  // The video whose SRT file this is, when the run made or kept it; the
  // file is recognised however its name is spelled.
  std::optional<std::string> OwnerOf(const std::string& srtPath) const;
  // Records that the SRT file, which exists now, belongs to the video.
  void Claim(const std::string& srtPath, const std::string& videoPath);

 private:
  std::map<FileIdentity, std::string> FOwners;
};

}  // namespace orvitel::tools
