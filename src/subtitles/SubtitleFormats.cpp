#include "subtitles/SubtitleFormats.h"

#include <algorithm>
#include <array>

namespace orvitel {
namespace {

struct NamedFormat {
  SubtitleFormat Format;
  const char* Name;
};
constexpr std::array<NamedFormat, 5> kNames = {{
    {SubtitleFormat::Srt, "srt"},
    {SubtitleFormat::Vtt, "vtt"},
    {SubtitleFormat::Ass, "ass"},
    {SubtitleFormat::Gpx, "gpx"},
    {SubtitleFormat::Csv, "csv"},
}};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<SubtitleFormat> FormatNamed(std::string_view name) {
  for (const NamedFormat& named : kNames) {
    const std::string_view known = named.Name;
    if (known.size() != name.size()) continue;
    if (std::equal(known.begin(), known.end(), name.begin(), [](char a, char b) {
          return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        }))
      return named.Format;
  }
  return std::nullopt;
}

}  // namespace

const char* SubtitleFormatName(SubtitleFormat format) {
  for (const NamedFormat& named : kNames)
    if (named.Format == format) return named.Name;
  return kNames[0].Name;
}

std::optional<SubtitleFormats> ParseSubtitleFormats(std::string_view list) {
  SubtitleFormats formats;
  while (true) {
    const size_t comma = list.find(',');
    const std::optional<SubtitleFormat> format = FormatNamed(Trimmed(list.substr(0, comma)));
    if (!format) return std::nullopt;
    if (std::find(formats.begin(), formats.end(), *format) == formats.end())
      formats.push_back(*format);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return formats;
}

std::string SubtitleFormatsText(const SubtitleFormats& formats) {
  std::string text;
  for (const SubtitleFormat format : formats) {
    if (!text.empty()) text += ',';
    text += SubtitleFormatName(format);
  }
  return text;
}

}  // namespace orvitel
