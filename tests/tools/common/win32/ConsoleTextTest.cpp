// A tool's text on Windows: through the console's wide interface when the
// stream is a console, as UTF-8 bytes when it is redirected.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "TempDir.h"
#include "ToolPlatform.h"
#include "core/Cp1251.h"

namespace orvitel::tools {
namespace {

using orvitel::testing::TempDir;

// é is not in code page 1251, Ж not in 1252, 日 in neither.
const char kText[] = "Vid\xC3\xA9o \xD0\x96 \xE6\x97\xA5";
const wchar_t kWide[] = L"Vid\u00e9o \u0416 \u65e5";

// A console of the test's own, and a screen buffer on it opened as a C stream.
class OwnConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConsole();
    ASSERT_TRUE(AllocConsole()) << "no console (Wine needs an X display for one)";
    FBuffer =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(FBuffer, INVALID_HANDLE_VALUE);
    HANDLE writer = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), FBuffer, GetCurrentProcess(), &writer, 0,
                                FALSE, DUPLICATE_SAME_ACCESS));
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(writer), _O_WRONLY | _O_TEXT);
    ASSERT_GE(fd, 0);
    FStream = _fdopen(fd, "w");
    ASSERT_NE(FStream, nullptr);
  }
  void TearDown() override {
    if (FStream != nullptr) std::fclose(FStream);
    if (FBuffer != INVALID_HANDLE_VALUE) CloseHandle(FBuffer);
    FreeConsole();
  }
  std::wstring FirstLine(size_t length) const {
    std::wstring text(length, L'\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(FBuffer, text.data(), static_cast<DWORD>(length), COORD{0, 0},
                                &read);
    text.resize(read);
    return text;
  }

  HANDLE FBuffer = INVALID_HANDLE_VALUE;
  std::FILE* FStream = nullptr;
};

TEST_F(OwnConsole, ShowsEveryCharacterAfterWhatTheStreamHeld) {
  std::fputs("1/1 ", FStream);
  WriteText(FStream, kText);
  WriteFormatted(FStream, ": %d entries", 7);
  EXPECT_EQ(FirstLine(40), std::wstring(L"1/1 ") + kWide + L": 7 entries" +
                               std::wstring(40 - 4 - wcslen(kWide) - 11, L' '));
}

TEST(RedirectedText, IsUtf8WithTheStreamsLineEnds) {
  TempDir dir;
  std::FILE* file = std::fopen(dir.File("out.txt").c_str(), "w");
  ASSERT_NE(file, nullptr);
  WriteText(file, std::string(kText) + "\n");
  // A message of the program's, in its code page, reads the same.
  WriteText(file, TerminalText(Cp1251("\xD0\x96 ok\n")));
  std::fclose(file);
  EXPECT_EQ(dir.Read("out.txt"), std::string(kText) + "\r\n\xD0\x96 ok\r\n");
}

}  // namespace
}  // namespace orvitel::tools
