// Reads one value from the bytes of an INI file, answering as the system's
// private-profile reader does, so that the settings read the same on Linux.
//
// Format:
//   [Section]          a section header: the name runs from the first '[' to
//                      the last ']' of the line; text after that is ignored
//   key = value        an entry: the key is the text before the first '=',
//                      the value the text after it
// Lines end with CR LF, LF or CR. Blanks (space, tab, vertical tab, form feed)
// around section names, keys and values are dropped. Names match without
// regard to case (ASCII letters). Entries before the first header belong to a
// nameless section. The requested section and key are trimmed the same way.
//
// Lookup: only the first section with the requested name counts, and in it
// only the first entry with the requested key; later duplicates are never
// seen. A line without '=' is a key without a value: when it is the first
// match, the answer is the default. There are no comments: a line starting
// with ';' is an ordinary entry whose key begins with ';'.
//
// The answer: a value (or the default, after its trailing spaces are
// dropped) enclosed in one matching pair of single or double quotes loses
// them; then at most kMaxValueLength characters are kept.
//
// Recovery: nothing in the text is an error. A header without ']' and a
// blank line are skipped; a NUL byte ends the name or value it is in; any
// other byte is kept as it is. A file that starts with a UTF-8 or UTF-16LE
// byte-order mark is converted to code page 1251 first.
#include "core/IniText.h"

#include <cstdint>
#include <optional>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

// The reader fills a buffer of 2048 bytes, one of them the terminating NUL.
constexpr size_t kMaxValueLength = 2047;

bool IsBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\v' || ch == '\f'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view Name(std::string_view text) { return CutAtNul(Trim(text)); }

char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string Answer(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value.substr(0, kMaxValueLength));
}

std::string DefaultAnswer(const std::string& defaultValue) {
  std::string_view value = defaultValue;
  while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
  return Answer(value);
}

// The text as code page 1251 bytes when a marker says it is not; a marked
// text that converts to nothing is an empty file, not its raw bytes.
std::optional<std::string> ConvertMarkedText(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return Cp1251(text.substr(3));
  if (text.substr(0, 2) == "\xFF\xFE") return Cp1251FromUtf16Le(text.substr(2));
  return std::nullopt;
}

}  // namespace

std::string ProfileStringFromText(std::string_view iniText, std::string_view section,
                                  std::string_view key, const std::string& defaultValue) {
  const std::optional<std::string> converted = ConvertMarkedText(iniText);
  const std::string_view text = converted ? std::string_view(*converted) : iniText;
  const std::string_view wantedSection = Name(section);
  const std::string_view wantedKey = Name(key);

  bool inSection = wantedSection.empty();  // the nameless part before any header
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end < text.size() ? end + 1 : end;
    if (line.empty()) continue;

    if (line.front() == '[') {
      const size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;
      // The first section of the name has ended; later ones do not count.
      if (inSection) return DefaultAnswer(defaultValue);
      inSection = SameName(Name(line.substr(1, close - 1)), wantedSection);
      continue;
    }
    if (!inSection) continue;
    const size_t equals = line.find('=');
    if (!SameName(Name(line.substr(0, equals)), wantedKey)) continue;
    if (equals == std::string_view::npos) return DefaultAnswer(defaultValue);
    return Answer(Name(line.substr(equals + 1)));
  }
  return DefaultAnswer(defaultValue);
}

}  // namespace orvitel
