#pragma once
// The sidecar formats a video's subtitle run writes, as the setting
// SubtitleFormats and orvitel-srt's --formats name them: a comma list of
// srt, vtt, ass, gpx and csv.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvitel {

enum class SubtitleFormat { Srt, Vtt, Ass, Gpx, Csv };

// In the order the list names them, each once; never empty once parsed.
using SubtitleFormats = std::vector<SubtitleFormat>;

// The format's name in the list: "srt", "vtt", ...
const char* SubtitleFormatName(SubtitleFormat format);
// The list of names, spaces around them and the case of their letters
// ignored, a name given twice taken once; nullopt when a name is none of
// the formats or the list names none.
std::optional<SubtitleFormats> ParseSubtitleFormats(std::string_view list);
// "srt,vtt" as the setting would be written.
std::string SubtitleFormatsText(const SubtitleFormats& formats);

}  // namespace orvitel
