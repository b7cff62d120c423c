// The same INI spellings read by our reader and, on Windows, by the system's
// private-profile reader from a file: both must give the expected answers.
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "core/IniText.h"

#ifdef _WIN32
#include "platform/win32/Win32Profile.h"
#endif

namespace orvitel {
namespace {

// One lookup and its answer, shared by both readers. The text is the complete file content, held
// as std::string because some rows contain a NUL, and the legend names the row when it fails.
struct IniRow {
  const char* legend;
  std::string text;
  std::string section;
  std::string key;
  std::string defaultValue;
  std::string expected;
};

// Builds a string from a literal with a NUL inside. The usual conversion from a character pointer
// would stop at that NUL, and the rows about it would lose the rest of their text.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  // N counts the literal's closing NUL as well: "a\0b" has N = 4 and gives 3 characters.
  return std::string(text, N - 1);
}

// Port occurs only under GPS and LogLevel only under General, so a lookup that strays into the
// wrong section changes the answer.
const std::string kGps =
    "[GPS]\r\nPort=3\r\nSpeed = 4800 \r\nEmpty=\r\n[General]\r\nLogLevel=5\r\n";

// On names, the first match decides, whatever its case. A second section of the same name is not
// searched, and a key line without '=' still counts as the match, so the default is returned
// although k=5 follows. A header lacking ']' opens no section: x=1 after "[Out" still belongs to
// GPS.
std::vector<IniRow> Rows() {
  // On values, outer blanks go first, then one matching pair of quotes, then the cut to 2047
  // characters. So k= "a" gives a, while blanks inside the quotes stay. Cutting before unquoting
  // would lose the closing quote of the 3000-character value and leave the opening one in the
  // result. A default loses trailing blanks but not tabs: "  a b \t  " keeps its leading blanks
  // and its tab.
  return {
      {"plain value", kGps, "GPS", "Port", "d", "3"},
      {"section and key in another case", kGps, "gps", "PORT", "d", "3"},
      {"blanks around '=' and the value", kGps, "GPS", "Speed", "d", "4800"},
      {"requested names are trimmed too", kGps, " GPS ", " Port ", "d", "3"},
      {"key present, value empty: empty text", kGps, "GPS", "Empty", "d", ""},
      {"missing key: default", kGps, "GPS", "Text1", "d", "d"},
      {"missing section: default", kGps, "OutPut", "Port", "d", "d"},
      {"key of another section is not seen", kGps, "GPS", "LogLevel", "d", "d"},
      {"second section", kGps, "General", "LogLevel", "d", "5"},
      {"default loses trailing blanks only", kGps, "GPS", "X", "  a b \t  ", "  a b \t"},
      {"default loses its quotes", kGps, "GPS", "X", "'q'", "q"},
      {"empty default", kGps, "GPS", "X", "", ""},
      {"tabs and blanks around section name, key, value", "  [ GPS\t]  \r\n\t Port \t= \t 7 \t\r\n",
       "GPS", "Port", "d", "7"},
      {"text after ']' is ignored", "[GPS] note\r\nPort=3\r\n", "GPS", "Port", "d", "3"},
      {"name runs to the last ']'", "[[A]]\r\nk=4\r\n", "[A]", "k", "d", "4"},
      {"header without ']' is skipped", "[GPS]\r\n[Out\r\nx=1\r\n", "GPS", "x", "d", "1"},
      {"double quotes removed", "[A]\r\nk=\"x y\"\r\n", "A", "k", "d", "x y"},
      {"single quotes removed", "[A]\r\nk='x'\r\n", "A", "k", "d", "x"},
      {"blanks inside quotes kept", "[A]\r\nk=\" in \"\r\n", "A", "k", "d", " in "},
      {"quotes then blanks: blanks go first", "[A]\r\nk= \"a\" \r\n", "A", "k", "d", "a"},
      {"unmatched quotes kept", "[A]\r\nk=\"x'\r\n", "A", "k", "d", "\"x'"},
      {"a lone quote kept", "[A]\r\nk=\"\r\n", "A", "k", "d", "\""},
      {"empty quotes give empty text", "[A]\r\nk=''\r\n", "A", "k", "d", ""},
      {"only the outer pair goes", "[A]\r\nk=\"c\"d\"\r\n", "A", "k", "d", "c\"d"},
      {"inner quotes kept", "[A]\r\nk=a\"b\"c\r\n", "A", "k", "d", "a\"b\"c"},
      {"value holds '='", "[A]\r\nk=a=b\r\n", "A", "k", "d", "a=b"},
      {"key with an inner blank", "[A]\r\nmy key = v\r\n", "A", "my key", "d", "v"},
      {"LF endings", "[A]\nk=1\nm= 2 ", "A", "m", "d", "2"},
      {"CR endings", "[A]\rk=1\rm=2", "A", "m", "d", "2"},
      {"mixed and blank lines", "[A]\r\n\r\nk=1\n\r\n\r\nm=2\r\r\n", "A", "m", "d", "2"},
      {"no final newline", "[A]\r\nk=last", "A", "k", "d", "last"},
      {"first of duplicate keys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "d", "1"},
      {"only the first section of a name counts", "[A]\r\nk=1\r\n[B]\r\n[a]\r\nj=2\r\n", "A", "j",
       "d", "d"},
      {"key without '=' hides a later one", "[A]\r\nk\r\nk=5\r\n", "A", "k", "d", "d"},
      {"';' lines are entries, not comments", "[A]\r\n; k=5\r\n;j=6\r\n", "A", "; k", "d", "5"},
      {"';' entry does not define the bare key", "[A]\r\n; k=5\r\n", "A", "k", "d", "d"},
      {"keys before any section: nameless section", "top=1\r\n[A]\r\nk=2\r\n", "", "top", "d", "1"},
      {"'[]' is not the nameless section", "[]\r\ne=3\r\n", "", "e", "d", "d"},
      {"empty key name", "[A]\r\n\r\n=7\r\n", "A", "", "d", "7"},
      {"Cyrillic bytes pass unchanged", "[A]\r\nk=\xCF\xF0\xE8\xE2\xE5\xF2\r\n", "A", "k", "d",
       "\xCF\xF0\xE8\xE2\xE5\xF2"},
      {"NUL ends the value", Bytes("[A]\r\nk=xyz\0uv\r\nq=3\r\n"), "A", "k", "d", "xyz"},
      {"line after a NUL still read", Bytes("[A]\r\nk=xyz\0uv\r\nq=3\r\n"), "A", "q", "d", "3"},
      {"3000 characters cut to 2047", "[A]\r\nk=" + std::string(3000, 'a') + "\r\n", "A", "k", "d",
       std::string(2047, 'a')},
      {"long quoted value: quotes dropped, cut to 2047",
       "[A]\r\nk=\"" + std::string(3000, 'b') + "\"\r\n", "A", "k", "d", std::string(2047, 'b')},
      {"1 MB line, then more", "[A]\r\nbig=" + std::string(1 << 20, 'z') + "\r\nn=3\r\n", "A", "n",
       "d", "3"},
      {"3000-character key", "[A]\r\n" + std::string(3000, 'K') + "=long key\r\n", "A",
       std::string(3000, 'k'), "d", "long key"},
  };
}

TEST(IniAgreement, OurReaderAnswersAsTheSystemReader) {
  for (const IniRow& row : Rows()) {
    // Reads straight from the string, so this test needs no file and runs on every platform.
    // EXPECT rather than ASSERT lets the remaining rows run after a failure.
    EXPECT_EQ(ProfileStringFromText(row.text, row.section, row.key, row.defaultValue), row.expected)
        << row.legend;
  }
}

#ifdef _WIN32
// Checks the table itself: a row that passes above but fails here has a wrong expectation about
// Windows.
TEST(IniAgreement, SystemReaderGivesTheSameAnswers) {
  testing::TempDir dir;
  int n = 0;
  for (const IniRow& row : Rows()) {
    // A separate file for each row, so that no row can be answered from the text of an earlier
    // one.
    const std::string name = "row" + std::to_string(n++) + ".ini";
    // The bytes must reach the file unchanged. A text-mode write on Windows would turn LF into CR
    // LF, and the rows about line ends would test something else.
    dir.Write(name, row.text);
    EXPECT_EQ(Win32ReadProfileString(dir.File(name), row.section, row.key, row.defaultValue),
              row.expected)
        << row.legend;
  }
}

// A file that cannot be found is no error to the caller: the answer is the same as for a missing
// key. The name is never written to the new directory.
TEST(IniAgreement, MissingFileGivesTheDefault) {
  testing::TempDir dir;
  EXPECT_EQ(Win32ReadProfileString(dir.File("none.ini"), "GPS", "Port", "4800"), "4800");
}
#endif

}  // namespace
}  // namespace orvitel
