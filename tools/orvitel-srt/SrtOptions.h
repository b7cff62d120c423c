#pragma once
// orvitel-srt's command line:
//   orvitel-srt [--settings FILE] [--length auto|SECONDS] [--encoding cp1251|utf-8]
//               [--formats LIST] [--force] PATH...

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleFormats.h"

namespace orvitel::tools {

struct SrtOptions {
  std::string SettingsFile;                // empty: looked for
  std::optional<int32_t> LengthSeconds;    // nullopt: each video's own
  std::optional<SrtEncoding> Encoding;     // nullopt: the settings'
  std::optional<SubtitleFormats> Formats;  // nullopt: the settings'
  bool Force = false;                      // replace sidecars that exist
  std::vector<std::string> Paths;          // videos and folders
};

// The arguments after the program's name; nullopt with the problem named
// when they make no sense.
std::optional<SrtOptions> ParseSrtOptions(const std::vector<std::string>& args,
                                          std::string& problem);

}  // namespace orvitel::tools
