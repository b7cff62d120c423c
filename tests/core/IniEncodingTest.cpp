// Which encoding a settings file is taken in, by legend: marks first, then
// well-formed UTF-8 with at least one character beyond ASCII.

#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"
#include "core/IniEncoding.h"

namespace orvitel {
namespace {

template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST(IniEncoding, MarksThenWellFormedUtf8DecideTheEncoding) {
  struct Row {
    const char* legend;
    std::string bytes;
    IniEncoding expected;
  };
  const Row rows[] = {
      {"empty", "", IniEncoding::Cp1251},
      {"ASCII only reads the same either way", "[GPS]\r\nPort=3\r\n", IniEncoding::Cp1251},
      {"Cyrillic in code page 1251", Cp1251("Text1=Скорость %Speed% км/ч\r\n"),
       IniEncoding::Cp1251},
      {"Cyrillic in UTF-8", "Text1=Скорость %Speed% км/ч\r\n", IniEncoding::Utf8Unmarked},
      {"a four-byte character", "Text1=\xF0\x9F\x9A\x97\r\n", IniEncoding::Utf8Unmarked},
      {"UTF-8 mark", "\xEF\xBB\xBF[GPS]\r\n", IniEncoding::Utf8Marked},
      {"UTF-16 mark", Bytes("\xFF\xFE[\0G\0"), IniEncoding::Utf16Marked},
      {"overlong form of '/'", "Text1=\xC0\xAF", IniEncoding::Cp1251},
      {"overlong three-byte form", "Text1=\xE0\x80\xAF", IniEncoding::Cp1251},
      {"a surrogate", "Text1=\xED\xA0\x80", IniEncoding::Cp1251},
      {"beyond U+10FFFF", "Text1=\xF4\x90\x80\x80", IniEncoding::Cp1251},
      {"a sequence cut short at the end", "Text1=\xD0", IniEncoding::Cp1251},
      {"a continuation byte alone", "Text1=\xB0", IniEncoding::Cp1251},
      {"UTF-8 then one code page 1251 letter", "Text1=км " + Cp1251("ч"), IniEncoding::Cp1251},
      // A code page 1251 capital before "°" is a well-formed pair: so few
      // bytes are taken as UTF-8, as any reader without a mark must.
      {"code page 1251 that happens to be UTF-8", Cp1251("Р°"), IniEncoding::Utf8Unmarked},
  };
  for (const Row& row : rows) EXPECT_EQ(IniEncodingOf(row.bytes), row.expected) << row.legend;
}

TEST(IniEncoding, OnlyUnmarkedUtf8IsConvertedForTheReader) {
  const std::string utf8 = "Text1=Скорость ✓\r\n";
  EXPECT_EQ(IniTextForReading(utf8, IniEncoding::Utf8Unmarked), Cp1251("Text1=Скорость ?\r\n"));
  for (IniEncoding other : {IniEncoding::Cp1251, IniEncoding::Utf8Marked, IniEncoding::Utf16Marked})
    EXPECT_EQ(IniTextForReading(utf8, other), utf8);
}

}  // namespace
}  // namespace orvitel
