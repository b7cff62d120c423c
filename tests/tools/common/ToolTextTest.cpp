// The tools' text: program messages converted from code page 1251, and printf
// through the same writer.

#include <gtest/gtest.h>

#include <cstdio>

#include "TempDir.h"
#include "ToolPlatform.h"
#include "core/Cp1251.h"

namespace orvitel::tools {
namespace {

TEST(ToolText, TheProgramsTextAndFormattedLinesComeOutAsUtf8) {
  orvitel::testing::TempDir dir;
  const std::string path = dir.File("out.txt");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  WriteText(file, TerminalText(Cp1251("Ошибка: ")));
  WriteFormatted(file, "%s: record %lld of %s", "Vid\xC3\xA9o", 12345678901LL,
                 std::string(300, 'x').c_str());
  std::fclose(file);
  EXPECT_EQ(dir.Read("out.txt"),
            "Ошибка: Vid\xC3\xA9o: record 12345678901 of " + std::string(300, 'x'));
}

}  // namespace
}  // namespace orvitel::tools
