#include "ReportText.h"

#include <vector>

#include "core/Paths.h"
#include "track/ExportText.h"

namespace orvitel::tools {
namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kSecondsPerHour = 3600;
constexpr double kMetresPerKm = 1000.0;

bool IsSlash(char c) { return c == '/' || c == '\\'; }

bool IsAbsolute(const std::string& path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive || (!path.empty() && IsSlash(path[0]));
}

// Each byte but the unreserved ones and the separators as %XX, so that any
// name (spaces, '#', '%', UTF-8) survives as a URL path.
std::string EncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsSlash(ch)) {
      out += '/';
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~' || c == ':') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

// The folder parts of a relative page path, or -1 when one of them is "..",
// which no prefix of "../" can undo.
int FolderDepth(const std::string& pagePath) {
  std::vector<std::string> parts{""};
  for (char ch : pagePath) {
    if (IsSlash(ch))
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  parts.pop_back();  // the file's own name
  int depth = 0;
  for (const std::string& part : parts) {
    if (part == "..") return -1;
    if (!part.empty() && part != ".") ++depth;
  }
  return depth;
}

std::string TwoDigits(int64_t value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size())
      group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[group >> 18 & 63];
    out += kAlphabet[group >> 12 & 63];
    out += i + 1 < bytes.size() ? kAlphabet[group >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[group & 63] : '=';
  }
  return out;
}

std::string LinkFromPage(const std::string& target, const std::string& pagePath) {
  if (IsAbsolute(target)) {
    const std::string path = EncodePath(target);
    return "file://" + (path[0] == '/' ? path : "/" + path);
  }
  const int depth = pagePath.empty() || IsAbsolute(pagePath) ? -1 : FolderDepth(pagePath);
  std::string prefix;
  for (int i = 0; i < depth; ++i) prefix += "../";
  // A name with a ':' would read as a URL scheme.
  const std::string path = EncodePath(target);
  return prefix + (prefix.empty() && path.find(':') != std::string::npos ? "./" + path : path);
}

std::string FileNameOf(const std::string& path) {
  const std::string name = ExtractFileName(path);
  return name.substr(name.find_last_of('/') + 1);
}

std::string ClockText(int64_t ms) {
  const int64_t seconds = ms / kMsPerSecond % 86400;
  return TwoDigits(seconds / kSecondsPerHour) + ":" +
         TwoDigits(seconds / kSecondsPerMinute % kSecondsPerMinute) + ":" +
         TwoDigits(seconds % kSecondsPerMinute);
}

std::string DateText(int64_t ms) { return FormatIsoTime(ms, Fraction::WhenNotWhole).substr(0, 10); }

std::string DurationText(int64_t ms) {
  const int64_t seconds = ms / kMsPerSecond;
  return std::to_string(seconds / kSecondsPerHour) + ":" +
         TwoDigits(seconds / kSecondsPerMinute % kSecondsPerMinute) + ":" +
         TwoDigits(seconds % kSecondsPerMinute);
}

std::string DistanceText(double metres) {
  if (metres < kMetresPerKm) return FormatFixed(metres, 0) + " m";
  return FormatFixed(metres / kMetresPerKm, 1) + " km";
}

}  // namespace orvitel::tools
