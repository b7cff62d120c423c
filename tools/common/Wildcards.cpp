#include "Wildcards.h"

#include <algorithm>
#include <cstdint>

namespace orvitel::tools {
namespace {

// Characters, not bytes, so that '?' stands for one letter of any script.
// A byte that is no part of a UTF-8 sequence stands for itself.
std::u32string Characters(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    bool whole = length > 0 && i + length <= text.size();
    for (size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80;
    if (!whole) {
      out += static_cast<char32_t>(0xDC00 + lead);
      ++i;
      continue;
    }
    uint32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(text[i + k]) & 0x3F);
    out += static_cast<char32_t>(c);
    i += length;
  }
  return out;
}

char32_t Folded(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

// The usual scan with one step back to the last star: linear in practice,
// never exponential.
bool Matches(const std::u32string& pattern, const std::u32string& name) {
  size_t p = 0, n = 0, star = std::u32string::npos, starAt = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      star = p++;
      starAt = n;
    } else if (p < pattern.size() &&
               (pattern[p] == U'?' || Folded(pattern[p]) == Folded(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      n = ++starAt;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the last part of a path begins: after its last separator, or after
// the drive of "C:name".
size_t LastPartAt(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsSeparator(path[i - 1])) return i;
  return path.size() >= 2 && path[1] == ':' ? 2 : 0;
}

bool HasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  const std::u32string p = Characters(pattern), n = Characters(name);
  if (Matches(p, n)) return true;
  return name.find('.') == std::string_view::npos && Matches(p, n + U'.');
}

std::vector<std::string> ExpandWildcards(const std::vector<CommandArgument>& arguments,
                                         const FolderLister& list) {
  std::vector<std::string> out;
  for (const CommandArgument& argument : arguments) {
    const std::string& text = argument.Text;
    const size_t at = LastPartAt(text);
    const std::string folder = text.substr(0, at), pattern = text.substr(at);
    std::vector<std::string> matches;
    if (argument.HasWildcard && !pattern.empty() && !HasWildcard(folder)) {
      if (auto names = list(folder.empty() ? "." : folder)) {
        for (const std::string& name : *names)
          if (name != "." && name != ".." && MatchesWildcard(pattern, name))
            matches.push_back(folder + name);
      }
    }
    if (matches.empty()) {
      out.push_back(text);
      continue;
    }
    std::sort(matches.begin(), matches.end());
    out.insert(out.end(), matches.begin(), matches.end());
  }
  return out;
}

}  // namespace orvitel::tools
