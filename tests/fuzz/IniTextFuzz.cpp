// The INI reader on any text with any section, key and default: the answer
// is the one a slow reading of the documented format gives, bounded by what
// went in, and the same when asked twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Check.h"
#include "core/Cp1251.h"
#include "core/IniText.h"

namespace orvitel::fuzz {
namespace {

constexpr size_t kMaxName = 24;
constexpr size_t kMaxAnswer = 2047;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// Blanks around it dropped, then ended by a NUL.
std::string Name(const std::string& s) {
  const std::string t = Trim(s);
  return t.substr(0, t.find('\0'));
}

bool SameName(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

std::string Unquoted(std::string v) {
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
    v = v.substr(1, v.size() - 2);
  return v.substr(0, kMaxAnswer);
}

struct Entry {
  std::string key;
  std::optional<std::string> value;  // none: a line without '='
};
struct Section {
  std::string name;
  std::vector<Entry> entries;
};

// The whole file as sections of entries, the nameless one first.
std::vector<Section> ReadAll(std::string text) {
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text = Cp1251(text.substr(3));
  else if (text.rfind("\xFF\xFE", 0) == 0)
    text = Cp1251FromUtf16Le(text.substr(2));
  std::vector<Section> sections(1);
  std::string line;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    const std::string t = Trim(line);
    line.clear();
    if (t.empty()) continue;
    if (t[0] == '[') {
      const size_t close = t.rfind(']');
      if (close != std::string::npos) sections.push_back({Name(t.substr(1, close - 1)), {}});
      continue;
    }
    const size_t equals = t.find('=');
    if (equals == std::string::npos)
      sections.back().entries.push_back({Name(t), std::nullopt});
    else
      sections.back().entries.push_back({Name(t.substr(0, equals)), Name(t.substr(equals + 1))});
  }
  return sections;
}

std::string Reference(const std::string& text, const std::string& section, const std::string& key,
                      const std::string& defaultValue) {
  std::string trimmedDefault = defaultValue;
  while (!trimmedDefault.empty() && trimmedDefault.back() == ' ') trimmedDefault.pop_back();
  const std::string fallback = Unquoted(trimmedDefault);
  for (const Section& s : ReadAll(text)) {
    if (!SameName(s.name, Name(section))) continue;
    for (const Entry& e : s.entries)
      if (SameName(e.key, Name(key))) return e.value ? Unquoted(*e.value) : fallback;
    return fallback;  // only the first section of the name is searched
  }
  return fallback;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string section = in.ConsumeRandomLengthString(kMaxName);
  const std::string key = in.ConsumeRandomLengthString(kMaxName);
  const std::string defaultValue = in.ConsumeRandomLengthString(kMaxName);
  const std::string text = in.ConsumeRemainingBytesAsString();

  const std::string answer = orvitel::ProfileStringFromText(text, section, key, defaultValue);
  Require(answer.size() <= std::min(kMaxAnswer, std::max(text.size(), defaultValue.size())),
          "the answer is bounded by the input and the reader's buffer");
  Require(orvitel::ProfileStringFromText(text, section, key, defaultValue) == answer,
          "the same question gets the same answer");
  Require(answer == Reference(text, section, key, defaultValue),
          "the answer follows the documented format");
  return 0;
}
