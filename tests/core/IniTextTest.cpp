#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/Cp1251.h"
#include "core/IniText.h"

namespace orvitel {
namespace {

template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

TEST(ProfileStringFromText, ByteOrderMarkedFilesAreReadAsCodePage1251) {
  const std::string utf8 = "\xEF\xBB\xBF[A]\r\nk=" + std::string("Ж") + "\r\n";
  EXPECT_EQ(ProfileStringFromText(utf8, "A", "k", "d"), Cp1251("Ж"));
  // "[A]\r\nk=Ж" in UTF-16LE after its mark.
  const std::string utf16 = Bytes("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x16\x04");
  EXPECT_EQ(ProfileStringFromText(utf16, "A", "k", "d"), Cp1251("Ж"));
}

TEST(ProfileStringFromText, BrokenUtf8CharacterDoesNotSwallowTheLineEnd) {
  const std::string text = "\xEF\xBB\xBF[A]\nk=\xD0\nm=2\n";
  EXPECT_EQ(ProfileStringFromText(text, "A", "k", "d"), "?");
  EXPECT_EQ(ProfileStringFromText(text, "A", "m", "d"), "2");
}

TEST(ProfileStringFromText, MarkedFileThatConvertsToNothingIsEmpty) {
  // A UTF-16 mark and one stray byte: no character, so no entry "\xFF\xFE".
  EXPECT_EQ(ProfileStringFromText("\xFF\xFE=", "", "\xFF\xFE", "d"), "d");
}

TEST(ProfileStringFromText, QuotedValueOfExactlyTheLimitKeepsEveryCharacter) {
  const std::string inner = std::string(2046, 'b') + "c";
  EXPECT_EQ(ProfileStringFromText("[A]\r\nk=\"" + inner + "\"\r\n", "A", "k", "d"), inner);
}

TEST(ProfileStringFromText, NulInsideNamesEndsThem) {
  const std::string text = Bytes("[B\0x]\r\nm\0y=2\r\n");
  EXPECT_EQ(ProfileStringFromText(text, "B", "m", "d"), "2");
}

TEST(ProfileStringFromText, ArbitraryBytesNeverBreakTheReader) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> byte(0, 255);
  const char alphabet[] = "[]=\r\n \t\"';\0kA";
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 1);
  for (int round = 0; round < 200; ++round) {
    std::string text;
    for (int i = 0; i < 400; ++i)
      text += round % 2 == 0 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
    const std::string value = ProfileStringFromText(text, "A", "k", "d");
    EXPECT_LE(value.size(), 2047u);
  }
  EXPECT_EQ(ProfileStringFromText("", "A", "k", "d"), "d");
  EXPECT_EQ(ProfileStringFromText("[", "A", "k", "d"), "d");
  EXPECT_EQ(ProfileStringFromText("\xEF\xBB\xBF", "A", "k", "d"), "d");
  EXPECT_EQ(ProfileStringFromText("\xFF\xFE[", "A", "k", "d"), "d");
}

}  // namespace
}  // namespace orvitel
