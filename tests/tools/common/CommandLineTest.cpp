// The command line as Windows programs split it, and the wildcards the tools
// expand from it: what a user types in cmd.exe against the files it names.

#include <gtest/gtest.h>

#include <map>

#include "CommandLine.h"
#include "Wildcards.h"

namespace orvitel::tools {
namespace {

TEST(SplitCommandLine, SplitsAsTheRunTimeDoes) {
  struct Row {
    const char* legend;
    const char* line;
    std::vector<std::pair<std::string, bool>> arguments;  // text, has a wildcard
  };
  const Row rows[] = {
      {"program name only", R"(orvitel-srt.exe)", {}},
      {"quoted program name with a space", R"("C:\Program Files\o.exe" a)", {{"a", false}}},
      {"program name's backslashes are plain", R"(C:\o\\"x y" a)", {{"a", false}}},
      {"blanks separate", "o  a\tb  ", {{"a", false}, {"b", false}}},
      {"a path as typed", R"(o C:\Videos\CAM2_*)", {{R"(C:\Videos\CAM2_*)", true}}},
      {"quoted: one argument, wildcard kept",
       R"(o "C:\My Videos\CAM2_*")",
       {{R"(C:\My Videos\CAM2_*)", false}}},
      {"quoted folder, open wildcard",
       R"(o "C:\My Videos"\*.mp4)",
       {{R"(C:\My Videos\*.mp4)", true}}},
      {"empty quoted argument", R"(o "" b)", {{"", false}, {"b", false}}},
      {"escaped quote", R"(o a\"b)", {{R"(a"b)", false}}},
      {"even backslashes before a quote", R"(o "a\\" b)", {{R"(a\)", false}, {"b", false}}},
      {"odd backslashes before a quote", R"(o "a\\\" b")", {{R"(a\" b)", false}}},
      {"backslashes before other text", R"(o a\\\b\)", {{R"(a\\\b\)", false}}},
      {"doubled quote inside quotes", R"(o "a""b c")", {{R"(a"b c)", false}}},
      {"unclosed quote runs to the end", R"(o "a b)", {{"a b", false}}},
      {"question mark", "o CAM?_x", {{"CAM?_x", true}}},
      {"UTF-8 passes through", "o Vid\xC3\xA9o\\\xD0\x96*", {{"Vid\xC3\xA9o\\\xD0\x96*", true}}},
  };
  for (const Row& row : rows) {
    std::vector<std::pair<std::string, bool>> got;
    for (const CommandArgument& argument : SplitCommandLine(row.line))
      got.emplace_back(argument.Text, argument.HasWildcard);
    EXPECT_EQ(got, row.arguments) << row.legend;
  }
}

TEST(MatchesWildcard, MatchesAsWindowsDoes) {
  struct Row {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Row rows[] = {
      {"CAM2_*", "CAM2_240517_134510_000.mp4", true},
      {"CAM2_*", "CAM3_240517_134510_000.mp4", false},
      {"cam2_*", "CAM2_x.avi", true},
      {"*.mp4", "a.MP4", true},
      {"*.mp4", "a.mp4.srt", false},
      {"*.mp4", "mp4", false},
      {"*", "anything", true},
      {"*.*", "no-dot", true},
      {"*.", "no-dot", true},
      {"*.", "a.b", false},
      {"CAM?_*", "CAM7_1", true},
      {"CAM?_*", "CAM10_1", false},
      // '?' is one letter, not one byte.
      {"Vid?o", "Vid\xC3\xA9o", true},
      {"?", "\xD0\x96", true},
      {"\xD0\x96*", "\xD0\x96\xD0\x96", true},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"", "", true},
      {"", "a", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(MatchesWildcard(row.pattern, row.name), row.matches)
        << row.pattern << " against " << row.name;
}

TEST(MatchesWildcard, AHostilePatternEndsQuickly) {
  const std::string name(4000, 'a');
  std::string pattern;
  for (int i = 0; i < 200; ++i) pattern += "a*";
  EXPECT_FALSE(MatchesWildcard(pattern + "b", name));
  EXPECT_TRUE(MatchesWildcard(pattern, name));
}

TEST(ExpandWildcards, NamesTheFilesEachPatternMatches) {
  const std::map<std::string, std::vector<std::string>> folders = {
      {".", {".", "..", "CAM2_b.mp4", "CAM2_a.mp4", "CAM3_a.mp4", "notes.txt"}},
      {R"(C:\Videos\)", {"CAM2_x.avi", "CAM1_y.avi"}},
      {"C:", {"CAM2_d.mkv"}},
      {"videos/", {"a.mp4"}},
  };
  std::vector<std::string> listed;
  const FolderLister list = [&](const std::string& folder) {
    listed.push_back(folder);
    const auto found = folders.find(folder);
    return found == folders.end() ? std::nullopt
                                  : std::optional<std::vector<std::string>>(found->second);
  };
  struct Row {
    const char* legend;
    CommandArgument argument;
    std::vector<std::string> expanded;
  };
  const Row rows[] = {
      {"the current folder, in name order", {"CAM2_*", true}, {"CAM2_a.mp4", "CAM2_b.mp4"}},
      {"the folder as typed", {R"(C:\Videos\CAM2_*)", true}, {R"(C:\Videos\CAM2_x.avi)"}},
      {"a drive's current folder", {"C:CAM*", true}, {"C:CAM2_d.mkv"}},
      {"forward slashes", {"videos/*.mp4", true}, {"videos/a.mp4"}},
      {"never . or ..", {"*", true}, {"CAM2_a.mp4", "CAM2_b.mp4", "CAM3_a.mp4", "notes.txt"}},
      {"nothing matches: as typed", {"CAM9_*", true}, {"CAM9_*"}},
      {"no such folder: as typed", {R"(D:\none\*.mp4)", true}, {R"(D:\none\*.mp4)"}},
      {"quoted: as typed", {"CAM2_*", false}, {"CAM2_*"}},
      {"a wildcard in a folder's part: as typed", {R"(C:\V*\x.avi)", true}, {R"(C:\V*\x.avi)"}},
      {"a folder alone: as typed", {R"(C:\Videos\)", false}, {R"(C:\Videos\)"}},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ExpandWildcards({row.argument}, list), row.expanded) << row.legend;

  // Arguments keep their order around an expanded one; only patterns list a folder.
  listed.clear();
  EXPECT_EQ(ExpandWildcards({{"--force", false}, {"*.txt", true}, {"x.mp4", false}}, list),
            (std::vector<std::string>{"--force", "notes.txt", "x.mp4"}));
  EXPECT_EQ(listed, std::vector<std::string>{"."});
}

}  // namespace
}  // namespace orvitel::tools
