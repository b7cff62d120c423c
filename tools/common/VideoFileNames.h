#pragma once
// Which files are recorded videos, by their extension: the tools make SRT
// files for them and never write over one.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace orvitel::tools {

inline constexpr std::array<std::string_view, 5> kVideoExtensions = {".avi", ".mp4", ".mov", ".mkv",
                                                                     ".webm"};
inline constexpr char kVideoExtensionList[] = "avi, mp4, mov, mkv or webm";

// The name ends in one of the extensions, in any case, after at least one
// other character.
inline bool IsVideoFileName(const std::string& name) {
  const auto lower = [](char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
  };
  return std::any_of(kVideoExtensions.begin(), kVideoExtensions.end(), [&](std::string_view end) {
    if (name.size() <= end.size()) return false;
    const size_t from = name.size() - end.size();
    for (size_t i = 0; i < end.size(); ++i)
      if (lower(name[from + i]) != end[i]) return false;
    return true;
  });
}

}  // namespace orvitel::tools
