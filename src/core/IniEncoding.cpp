#include "core/IniEncoding.h"

#include <cstdint>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

bool InRange(unsigned char ch, unsigned lo, unsigned hi) { return ch >= lo && ch <= hi; }

// Well-formed as Unicode defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short.
bool IsUtf8WithMultibyte(std::string_view text) {
  bool multibyte = false;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned secondLo = 0x80;
    unsigned secondHi = 0xBF;
    if (InRange(lead, 0xC2, 0xDF)) {
      length = 2;
    } else if (InRange(lead, 0xE0, 0xEF)) {
      length = 3;
      if (lead == 0xE0) secondLo = 0xA0;
      if (lead == 0xED) secondHi = 0x9F;
    } else if (InRange(lead, 0xF0, 0xF4)) {
      length = 4;
      if (lead == 0xF0) secondLo = 0x90;
      if (lead == 0xF4) secondHi = 0x8F;
    } else {
      return false;
    }
    if (text.size() - i < length) return false;
    if (!InRange(static_cast<unsigned char>(text[i + 1]), secondLo, secondHi)) return false;
    for (size_t k = 2; k < length; ++k)
      if (!InRange(static_cast<unsigned char>(text[i + k]), 0x80, 0xBF)) return false;
    multibyte = true;
    i += length;
  }
  return multibyte;
}

}  // namespace

IniEncoding IniEncodingOf(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return IniEncoding::Utf8Marked;
  if (bytes.substr(0, 2) == "\xFF\xFE") return IniEncoding::Utf16Marked;
  return IsUtf8WithMultibyte(bytes) ? IniEncoding::Utf8Unmarked : IniEncoding::Cp1251;
}

std::string IniTextForReading(std::string_view bytes, IniEncoding encoding) {
  if (encoding == IniEncoding::Utf8Unmarked) return Cp1251(bytes);
  return std::string(bytes);
}

}  // namespace orvitel
