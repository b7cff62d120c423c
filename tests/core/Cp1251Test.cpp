#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"

namespace orvitel {
namespace {

// Every byte that has a character comes back from UTF-8 as itself; 0x98 has
// none and reads as "?".
TEST(Cp1251, EveryByteSurvivesTheRoundTripThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const std::string expected = b == 0x98 ? "?" : byte;
    EXPECT_EQ(Cp1251(Utf8FromCp1251(byte)), expected) << "byte " << b;
  }
}

TEST(Cp1251, TextOutsideTheCodePageBecomesQuestionMarks) {
  EXPECT_EQ(Cp1251("Ёж №5 «x»"), "\xA8\xE6 \xB9\x35 \xABx\xBB");
  EXPECT_EQ(Cp1251("Ωλ€"), "??\x88");
  EXPECT_EQ(Cp1251("\xD0"), "?");  // cut off in the middle of a letter
}

}  // namespace
}  // namespace orvitel
