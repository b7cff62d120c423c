// The list of settings against what reads them and what describes them: the
// reader asks for exactly the listed keys and defaults them as listed, and
// the shipped settings file, ReadMe.txt and the README's table hold every
// key. A setting added to the reader alone fails here.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <utility>

#include "app/OrvitelSettings.h"
#include "app/SettingsTable.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

using SectionKey = std::pair<std::string, std::string>;

std::string SourceFile(const std::string& relative) {
  std::ifstream in(std::string(ORVITEL_TEST_DATA) + "/../../" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::set<SectionKey> ListedKeys() {
  std::set<SectionKey> keys;
  for (const SettingRow& row : SettingsTable()) keys.insert({row.Section, row.Key});
  return keys;
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

const SettingRow* Listed(const std::string& section, const std::string& key) {
  for (const SettingRow& row : SettingsTable())
    if (row.Section == section && row.Key == key) return &row;
  return nullptr;
}

TEST(SettingsTable, TheReaderAsksForExactlyTheListedKeys) {
  std::set<SectionKey> asked;
  ReadSettingsFrom(
      [&asked](const char* section, const char* key, const std::string& def) {
        asked.insert({section, key});
        return def;
      },
      '.');
  EXPECT_EQ(asked, ListedKeys());
}

TEST(SettingsTable, EveryListedDefaultReadsAsTheReadersOwn) {
  const auto none = [](const char*, const char*, const std::string& def) { return def; };
  const SettingsReadResult defaults = ReadSettingsFrom(none, '.');
  for (const SettingRow& row : SettingsTable()) {
    const SettingsReadResult written = ReadSettingsFrom(
        [&row](const char* section, const char* key, const std::string& def) {
          return row.Section == std::string(section) && row.Key == std::string(key) ? row.Default
                                                                                    : def;
        },
        '.');
    EXPECT_TRUE(written.Values == defaults.Values) << row.Key << "=" << row.Default;
    EXPECT_EQ(written.Messages, defaults.Messages) << row.Key << "=" << row.Default;
    const std::string meaning = row.Meaning;
    EXPECT_FALSE(meaning.empty()) << row.Key;
    EXPECT_EQ(meaning.find_first_of("\r\n"), std::string::npos) << row.Key;
  }
}

// Code page 1251, CR LF, every key at its default after its note.
TEST(SettingsTable, TheShippedSettingsFileIsTheListWritten) {
  std::string expected =
      "; Orvitel settings, read once at the start from beside orvitel.exe (and by\r\n"
      "; orvitel-srt.exe). Every key is at its default. A line that starts with \";\"\r\n"
      "; is a note. Texts are Windows code page 1251 (Cyrillic).\r\n";
  std::string section;
  for (const SettingRow& row : SettingsTable()) {
    if (row.Section != section) expected += "[" + (section = row.Section) + "]\r\n";
    expected += "; " + Cp1251(row.Meaning) + "\r\n" + row.Key + "=" + row.Default + "\r\n";
  }
  EXPECT_EQ(SourceFile("packaging/GpsSettings.ini"), expected);
}

// The README's table writes a default as the file does, "empty" for none and
// a boolean with its meaning: "1 (true)". One row stands for Text1 to Text8.
TEST(SettingsTable, TheReadmeTableListsEveryKeyWithItsDefault) {
  const std::string readme = SourceFile("README.md");
  const size_t from = readme.find("| Section | Key | Default | Meaning |");
  ASSERT_NE(from, std::string::npos);
  std::map<SectionKey, std::string> documented;
  std::istringstream lines(readme.substr(from));
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);  // the rule under the heading
  while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
    std::vector<std::string> cells;
    std::istringstream row(line.substr(2));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
    ASSERT_GE(cells.size(), 4u) << line;
    std::string value = cells[2] == "empty" ? "" : cells[2];
    for (const char* suffix : {" (true)", " (false)"})
      if (value.ends_with(suffix)) value.resize(value.size() - std::string(suffix).size());
    std::vector<std::string> keys{cells[1]};
    if (cells[1] == "`Text1` ... `Text8`") {
      keys.clear();
      for (int n = 1; n <= kTextSlots; ++n) keys.push_back("`Text" + std::to_string(n) + "`");
    }
    for (const std::string& key : keys) {
      ASSERT_TRUE(key.size() > 2 && key.front() == '`' && key.back() == '`') << line;
      documented[{cells[0], key.substr(1, key.size() - 2)}] = value;
    }
  }
  std::set<SectionKey> keys;
  for (const auto& [key, value] : documented) {
    keys.insert(key);
    const SettingRow* row = Listed(key.first, key.second);
    if (row != nullptr) {
      EXPECT_EQ(value, row->Default) << key.second;
    }
  }
  EXPECT_EQ(keys, ListedKeys());
}

TEST(SettingsTable, ReadMeTxtNamesEveryKey) {
  const std::string readme = SourceFile("packaging/ReadMe.txt.in");
  const auto named = [&readme](const std::string& word) {
    const auto isNamePart = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); };
    for (size_t at = readme.find(word); at != std::string::npos; at = readme.find(word, at + 1))
      if ((at == 0 || !isNamePart(readme[at - 1])) &&
          (at + word.size() == readme.size() || !isNamePart(readme[at + word.size()])))
        return true;
    return false;
  };
  const bool allTexts = named("Text1 to Text8");
  for (const SettingRow& row : SettingsTable()) {
    const std::string key = row.Key;
    if (allTexts && key.rfind("Text", 0) == 0) continue;
    EXPECT_TRUE(named(key)) << key << " is not named in ReadMe.txt";
  }
  EXPECT_TRUE(allTexts);
}

}  // namespace
}  // namespace orvitel
