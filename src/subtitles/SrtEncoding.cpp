#include "subtitles/SrtEncoding.h"

#include <array>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct NamedEncoding {
  SrtEncoding Encoding;
  const char* Name;
};
constexpr std::array<NamedEncoding, 2> kEncodings = {{
    {SrtEncoding::Cp1251, "cp1251"},
    {SrtEncoding::Utf8, "utf-8"},
}};

char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

const char* SrtEncodingName(SrtEncoding encoding) {
  for (const NamedEncoding& named : kEncodings)
    if (named.Encoding == encoding) return named.Name;
  return kEncodings[0].Name;
}

std::optional<SrtEncoding> SrtEncodingFromName(std::string_view name) {
  for (const NamedEncoding& named : kEncodings)
    if (SameIgnoringCase(name, named.Name)) return named.Encoding;
  return std::nullopt;
}

std::string_view SrtPreamble(SrtEncoding encoding) {
  return encoding == SrtEncoding::Utf8 ? kUtf8ByteOrderMark : std::string_view();
}

void AppendSrtText(std::string& out, std::string_view cp1251, SrtEncoding encoding) {
  if (encoding == SrtEncoding::Utf8)
    out += Utf8FromCp1251(cp1251);
  else
    out += cp1251;
}

}  // namespace orvitel
