#include <gtest/gtest.h>

#include "subtitles/KestrovanCommand.h"

namespace orvitel {
namespace {

using Kind = KestrovanCommand::Kind;

TEST(KestrovanCommand, RecognisesBothFormsWithTheirValues) {
  using namespace std::string_literals;
  struct Row {
    const char* legend;
    std::string payload;
    Kind kind;
    int32_t index;
    std::string value;
  } rows[] = {
      {"custom text 0", "QustomText0=hello", Kind::SetCustomText, 0, "hello"},
      {"custom text 9, empty value", "QustomText9=", Kind::SetCustomText, 9, ""},
      {"custom text value keeps '=' and blanks", "QustomText3= a=b ", Kind::SetCustomText, 3,
       " a=b "},
      {"custom text value keeps a trailing zero byte", "QustomText4=x\0"s, Kind::SetCustomText, 4,
       "x\0"s},
      {"template 1", "Text1=abc", Kind::ReplaceTemplate, 1, "abc"},
      {"template 8, empty value", "Text8=", Kind::ReplaceTemplate, 8, ""},
      {"template value with placeholders and high bytes", "Text2=%Speed%\xC0\xFF",
       Kind::ReplaceTemplate, 2, "%Speed%\xC0\xFF"},
  };
  for (const Row& row : rows) {
    const KestrovanCommand command = ParseKestrovanCommand(row.payload);
    EXPECT_EQ(command.kind, row.kind) << row.legend;
    EXPECT_EQ(command.Index, row.index) << row.legend;
    EXPECT_EQ(command.Value, row.value) << row.legend;
  }
}

TEST(KestrovanCommand, MalformedPayloadsAreNoCommand) {
  using namespace std::string_literals;
  const std::string rows[] = {
      "",
      "QustomText",
      "QustomText1",     // too short for "="
      "QustomTextA=x",   // letter instead of digit
      "QustomText12=x",  // two digits: character 12 is not "="
      "QustomText-1=x",
      "qustomText1=x",  // other letter case
      "QUSTOMTEXT1=x",
      "CustomText1=x",
      " QustomText1=x",  // leading blank
      "QustomText1 =x",
      "QustomText\0=x"s,
      "Text",
      "Text1",    // no "="
      "Text0=x",  // slot digits are 1..8
      "Text9=x",
      "Text10=x",
      "text1=x",
      "TEXT1=x",
      "Text=1x",
      "Text1:x",
      "Text\xB9=x",
      "Say1hello",
      "\0\0\0\0\0\0\0"s,
  };
  for (const std::string& payload : rows) {
    EXPECT_EQ(ParseKestrovanCommand(payload).kind, Kind::None) << "payload: " << payload;
  }
}

TEST(KestrovanCommand, HugeValueIsTakenWhole) {
  const std::string value(3 * 1024 * 1024, '\xE9');
  const std::string payload = "Text5=" + value;
  const KestrovanCommand command = ParseKestrovanCommand(payload);
  EXPECT_EQ(command.kind, Kind::ReplaceTemplate);
  EXPECT_EQ(command.Index, 5);
  EXPECT_EQ(command.Value, value);
}

}  // namespace
}  // namespace orvitel
