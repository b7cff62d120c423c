#include "core/Cp1251.h"

#include <cstdint>

namespace orvitel {
namespace {

// Unicode code points of the bytes 0x80..0xFF; 0 where the code page has none.
constexpr uint16_t kHighHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039,
    0x040A, 0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408,
    0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB,
    0x0458, 0x0405, 0x0455, 0x0457, 0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423,
    0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B,
    0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The basic Cyrillic letters А..я are the bytes 0xC0..0xFF in order.
constexpr uint32_t kFirstCyrillic = 0x0410;
constexpr uint32_t kLastCyrillic = 0x044F;
constexpr unsigned kCyrillicBytes = 0xC0;

char ToCp1251(uint32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  // Most text is Russian: its letters need no search, which the status
  // labels of every tick would otherwise pay for.
  if (cp >= kFirstCyrillic && cp <= kLastCyrillic)
    return static_cast<char>(kCyrillicBytes + (cp - kFirstCyrillic));
  for (int i = 0; i < 128; ++i)
    if (kHighHalf[i] == cp) return static_cast<char>(0x80 + i);
  return '?';
}

}  // namespace

// A malformed sequence (a stray continuation byte, a lead byte cut short, an
// overlong form, a surrogate, a value beyond U+10FFFF) becomes one '?', and
// reading resumes at the byte that broke it: a line end or an '=' after a
// broken character must survive, and no ASCII character may be spelled in
// more than one way.
std::string Cp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i++]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      continue;
    }
    size_t length = 0;
    uint32_t cp = 0;
    // The range the second byte must fall in for the sequence to be well formed.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;   // overlong below U+0800
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;   // overlong below U+10000
      if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
      out += '?';
      continue;
    }
    size_t taken = 1;
    for (; taken < length && i < utf8.size(); ++taken, ++i) {
      const auto next = static_cast<unsigned char>(utf8[i]);
      if (next < low || next > high) break;
      cp = (cp << 6) | (next & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    out += taken == length ? ToCp1251(cp) : '?';
  }
  return out;
}

std::string Cp1251FromUtf16Le(std::string_view bytes) {
  std::string utf8;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint32_t unit = static_cast<unsigned char>(bytes[i]) |
                          (static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8);
    AppendUtf8(utf8, unit >= 0xD800 && unit < 0xE000 ? '?' : unit);
  }
  return Cp1251(utf8);
}

std::string Utf8FromCp1251(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out += ch;
    } else {
      const uint16_t cp = kHighHalf[b - 0x80];
      AppendUtf8(out, cp != 0 ? cp : '?');
    }
  }
  return out;
}

}  // namespace orvitel
