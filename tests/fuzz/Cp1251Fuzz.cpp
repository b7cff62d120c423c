// Code page 1251 conversions on any bytes: a code-page text survives the trip
// through UTF-8, UTF-8 text the code page can hold survives the trip back,
// and no malformed UTF-8 can hide, forge or swallow a plain ASCII character.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Check.h"
#include "core/Cp1251.h"

namespace orvitel::fuzz {
namespace {

constexpr uint8_t kUnassigned = 0x98;  // the one byte without a character

// The code points of a well-formed UTF-8 text, or nullopt: no overlong
// forms, no surrogates, nothing above U+10FFFF.
std::optional<std::vector<uint32_t>> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> points;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = 0;
    uint32_t point = 0, lowest = 0;
    if (lead < 0x80) {
      length = 1, point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, point = lead & 0x1F, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, point = lead & 0x0F, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, point = lead & 0x07, lowest = 0x10000;
    } else {
      return std::nullopt;
    }
    if (i + length > text.size()) return std::nullopt;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = point << 6 | (next & 0x3F);
    }
    if (point < lowest || point > 0x10FFFF || (point >= 0xD800 && point < 0xE000))
      return std::nullopt;
    points.push_back(point);
    i += length;
  }
  return points;
}

// Code point to byte, built from the decoding direction alone.
const std::array<std::optional<uint8_t>, 0x10000>& ByteOfCodePoint() {
  static const auto table = [] {
    std::array<std::optional<uint8_t>, 0x10000> t{};
    for (int b = 0; b < 256; ++b) {
      if (b == kUnassigned) continue;
      const auto points = DecodeUtf8(Utf8FromCp1251(std::string(1, static_cast<char>(b))));
      Require(points && points->size() == 1 && (*points)[0] < 0x10000,
              "each byte decodes to one character");
      Require(!t[(*points)[0]], "no two bytes share a character");
      t[(*points)[0]] = static_cast<uint8_t>(b);
    }
    return t;
  }();
  return table;
}

uint8_t ExpectedByte(uint32_t point) {
  if (point >= 0x10000) return '?';
  return ByteOfCodePoint()[point].value_or('?');
}

// The plain ASCII characters of a text other than '?', in order.
std::string PlainAscii(const std::string& text) {
  std::string plain;
  for (char c : text)
    if (static_cast<uint8_t>(c) < 0x80 && c != '?') plain += c;
  return plain;
}

void CheckCodePageRoundTrip(const std::string& bytes) {
  const std::string utf8 = Utf8FromCp1251(bytes);
  const auto points = DecodeUtf8(utf8);
  Require(points && points->size() == bytes.size(), "one well-formed character per byte");
  std::string expected = bytes;
  for (char& c : expected)
    if (static_cast<uint8_t>(c) == kUnassigned) c = '?';
  Require(Cp1251(utf8) == expected, "code page -> UTF-8 -> code page is the identity");
}

void CheckFromUtf8(const std::string& text) {
  const std::string bytes = Cp1251(text);
  Require(bytes.size() <= text.size(), "never longer than the UTF-8");
  Require(PlainAscii(bytes) == PlainAscii(text), "ASCII is neither lost nor made up");
  const auto points = DecodeUtf8(text);
  if (!points) return;
  std::string expected;
  bool representable = true;
  for (uint32_t point : *points) {
    expected += static_cast<char>(ExpectedByte(point));
    representable = representable && (point == '?' || expected.back() != '?');
  }
  Require(bytes == expected, "well-formed UTF-8: one byte per character");
  if (representable) Require(Utf8FromCp1251(bytes) == text, "UTF-8 -> code page -> UTF-8");
}

void CheckFromUtf16(const std::string& raw) {
  const std::string bytes = Cp1251FromUtf16Le(raw);
  Require(bytes.size() == raw.size() / 2, "one byte per UTF-16 unit");
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint32_t unit = static_cast<uint8_t>(raw[2 * i]) |
                          static_cast<uint32_t>(static_cast<uint8_t>(raw[2 * i + 1])) << 8;
    Require(static_cast<uint8_t>(bytes[i]) == ExpectedByte(unit), "UTF-16 unit to its byte");
  }
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  orvitel::fuzz::CheckCodePageRoundTrip(input);
  orvitel::fuzz::CheckFromUtf8(input);
  orvitel::fuzz::CheckFromUtf16(input);
  return 0;
}
