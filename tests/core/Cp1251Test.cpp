#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

TEST(Cp1251, MalformedUtf8BecomesOneQuestionMarkAndKeepsWhatFollows) {
  struct Row {
    const char* legend;
    std::string utf8;
    std::string expected;
  } rows[] = {
      {"well formed Cyrillic", "Ж№Ё", "\xC6\xB9\xA8"},
      {"a character the code page lacks", "\xE6\x97\xA5!", "?!"},
      {"lead byte before a line feed", "\xD0\nm=2", "?\nm=2"},
      {"lead byte before '='", "k\xD1=v", "k?=v"},
      {"three-byte character cut short", "\xE2\x84=", "?="},
      {"stray continuation bytes",
       "\x80\xBF"
       "A",
       "??A"},
      {"overlong 'A'", "\xC1\x81", "??"},
      {"overlong '/' in three bytes", "\xE0\x80\xAF", "???"},
      {"surrogate", "\xED\xA0\x80x", "???x"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"bytes that never start a character", "\xF8\xFF", "??"},
      {"lead byte at the end", "ab\xD0", "ab?"},
  };
  for (const Row& row : rows) EXPECT_EQ(Cp1251(row.utf8), row.expected) << row.legend;
}

TEST(Cp1251, EveryAssignedByteSurvivesTheTripThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp1251(Utf8FromCp1251(byte)), b == 0x98 ? "?" : byte) << b;
  }
}

TEST(Cp1251, TextOutsideTheCodePageBecomesQuestionMarks) {
  EXPECT_EQ(Cp1251("Ёж №5 «x»"), "\xA8\xE6 \xB9\x35 \xABx\xBB");
  EXPECT_EQ(Cp1251("Ωλ€"), "??\x88");
  EXPECT_EQ(Cp1251("\xD0"), "?");  // cut off in the middle of a letter
}

}  // namespace
}  // namespace orvitel
