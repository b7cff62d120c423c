// The Windows shell's own pieces: the command-line reading, the tray images,
// and the platform calls whose details the program's behaviour rests on.

#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/CommandLine.h"
#include "platform/win32/TrayImages.h"
#include "platform/win32/Win32Platform.h"

namespace orvitel {
namespace {

TEST(CommandLine, SplitsAtBlanksAndControlsAndDropsQuotes) {
  struct Case {
    const char* legend;
    std::string line;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      {"program only", "orvitel.exe", {"orvitel.exe"}},
      {"empty line", "", {}},
      {"one switch", "orvitel.exe /NotHide", {"orvitel.exe", "/NotHide"}},
      {"runs of blanks and tabs", "  a.exe \t /NotHide\t\tx  ", {"a.exe", "/NotHide", "x"}},
      {"control characters separate",
       "a.exe\x01"
       "b\x1f"
       "c",
       {"a.exe", "b", "c"}},
      {"quoted program path",
       "\"C:\\Program Files\\o.exe\" v.avi",
       {"C:\\Program Files\\o.exe", "v.avi"}},
      {"quotes inside a word",
       "a.exe C:\\\"My Videos\"\\CAM1.avi /run",
       {"a.exe", "C:\\My Videos\\CAM1.avi", "/run"}},
      {"backslash before a quote is plain",
       "a.exe \"D:\\dir\\\" /run",
       {"a.exe", "D:\\dir\\", "/run"}},
      {"unclosed quote runs to the end", "a.exe \"x y", {"a.exe", "x y"}},
      {"empty quotes are an empty argument", "a.exe \"\" b", {"a.exe", "", "b"}},
      {"code page bytes stay",
       "a.exe \xc2\xe8\xe4\xe5\xee.avi",
       {"a.exe", "\xc2\xe8\xe4\xe5\xee.avi"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.arguments) << c.legend;
}

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kDarkGreen = 0xFF008000;
constexpr uint32_t kWhite = 0xFFFFFFFF;

TEST(TrayImages, GpsOnAWhiteBandRedWhenStaleGreenWhenFresh) {
  const auto stale = TrayImagePixels(0);
  const auto fresh = TrayImagePixels(1);
  int ink = 0;
  for (int y = 0; y < kTrayImageSize; ++y) {
    for (int x = 0; x < kTrayImageSize; ++x) {
      SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
      const uint32_t s = stale[y * kTrayImageSize + x];
      const uint32_t f = fresh[y * kTrayImageSize + x];
      if (y < 3 || y > 13) {
        EXPECT_EQ(s >> 24, 0u);
        EXPECT_EQ(f >> 24, 0u);
        continue;
      }
      // The same letters in both, only the ink differs.
      EXPECT_TRUE((s == kWhite && f == kWhite) || (s == kRed && f == kDarkGreen));
      if (s == kRed) ++ink;
    }
  }
  EXPECT_GT(ink, 30);  // three letters, not a stray dot
}

// Draws the icon over a magenta ground and reads the pixels back.
std::vector<uint32_t> DrawnIcon(HICON icon) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kTrayImageSize;
  info.bmiHeader.biHeight = -kTrayImageSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, target);
  auto* pixels = static_cast<uint32_t*>(bits);
  for (int i = 0; i < kTrayImageSize * kTrayImageSize; ++i) pixels[i] = 0x00FF00FF;
  DrawIconEx(dc, 0, 0, icon, kTrayImageSize, kTrayImageSize, 0, nullptr, DI_NORMAL);
  GdiFlush();
  std::vector<uint32_t> result(pixels, pixels + kTrayImageSize * kTrayImageSize);
  SelectObject(dc, previous);
  DeleteObject(target);
  DeleteDC(dc);
  for (uint32_t& p : result) p &= 0x00FFFFFF;  // drawing leaves alpha undefined
  return result;
}

TEST(TrayImages, IconsShowTheImageAndLetTheGroundThroughOutsideTheBand) {
  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    HICON icon = MakeTrayIcon(index);
    ASSERT_NE(icon, nullptr);
    const std::vector<uint32_t> drawn = DrawnIcon(icon);
    DestroyIcon(icon);
    const auto image = TrayImagePixels(index);
    for (int i = 0; i < kTrayImageSize * kTrayImageSize; ++i) {
      const uint32_t want = (image[i] >> 24) == 0 ? 0x00FF00FF : (image[i] & 0x00FFFFFF);
      ASSERT_EQ(drawn[i], want) << "pixel " << i % kTrayImageSize << "," << i / kTrayImageSize;
    }
  }
}

// A window of our own that keeps what WM_COPYDATA brought it.
struct Received {
  int count = 0;
  WPARAM sender = 0;
  ULONG_PTR kind = 0;
  std::string bytes;
  bool terminated = false;  // a zero byte followed the counted ones
};
Received gReceived;

LRESULT CALLBACK ReceiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  const char* bytes = static_cast<const char*>(data->lpData);
  ++gReceived.count;
  gReceived.sender = wParam;
  gReceived.kind = data->dwData;
  gReceived.bytes.assign(bytes, data->cbData);
  gReceived.terminated = bytes[data->cbData] == '\0';
  return 0;
}

TEST(Win32Platform, CopyDataCarriesKindSenderAndExactBytesFollowedByAZero) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ReceiverProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = L"OrvitelCopyDataReceiver";
  RegisterClassW(&windowClass);
  HWND receiver = CreateWindowExW(0, windowClass.lpszClassName, L"receiver", WS_OVERLAPPED, 0, 0,
                                  10, 10, nullptr, nullptr, windowClass.hInstance, nullptr);
  ASSERT_NE(receiver, nullptr);
  const auto target = reinterpret_cast<WindowHandle>(receiver);

  Win32Platform platform;
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string big(3 << 20, 'x');
  struct Case {
    uintptr_t kind;
    std::string payload;
  };
  for (const Case& c : {Case{1, "Say1abc"}, Case{1, ""}, Case{2, binary}, Case{0xFFFF, big}}) {
    SCOPED_TRACE(c.payload.size());
    gReceived = Received{};
    platform.SendCopyData(target, 0x4321, c.kind, c.payload);
    EXPECT_EQ(gReceived.count, 1);
    EXPECT_EQ(gReceived.sender, 0x4321u);
    EXPECT_EQ(gReceived.kind, c.kind);
    EXPECT_EQ(gReceived.bytes, c.payload);
    EXPECT_TRUE(gReceived.terminated);
  }

  gReceived = Received{};
  platform.SendCopyData(0, 0x4321, 1, "nowhere");
  EXPECT_EQ(gReceived.count, 0);
  DestroyWindow(receiver);
}

TEST(Win32Platform, ArgumentZeroIsTheFullExecutablePath) {
  Win32Platform platform;
  char module[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, module, MAX_PATH);
  EXPECT_EQ(platform.ExecutablePath(), module);
  const std::vector<std::string> arguments = platform.Arguments();
  ASSERT_FALSE(arguments.empty());
  EXPECT_EQ(arguments[0], module);
  EXPECT_NE(arguments[0].find(":\\"), std::string::npos);
}

TEST(Win32Platform, NowIsTheLocalCalendarTime) {
  Win32Platform platform;
  SYSTEMTIME before{};
  SYSTEMTIME after{};
  CivilDateTime now;
  do {
    GetLocalTime(&before);
    now = DecodeDateTime(platform.Now());
    GetLocalTime(&after);
  } while (before.wSecond != after.wSecond);  // retry across a second's edge
  EXPECT_EQ(now.Year, before.wYear);
  EXPECT_EQ(now.Month, before.wMonth);
  EXPECT_EQ(now.Day, before.wDay);
  EXPECT_EQ(now.Hour, before.wHour);
  EXPECT_EQ(now.Minute, before.wMinute);
  EXPECT_EQ(now.Second, before.wSecond);
}

TEST(Win32Platform, WithoutErrorBoxesTheMessageGoesToStandardError) {
  char path[MAX_PATH] = {};
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  GetTempFileNameA(directory, "orv", 0, path);

  std::fflush(stderr);
  const int saved = _dup(_fileno(stderr));
  ASSERT_NE(std::freopen(path, "w", stderr), nullptr);
  _putenv_s(kNoErrorBoxVariable, "1");
  Win32Platform().ShowErrorMessage("Read beyond end of file");
  _putenv_s(kNoErrorBoxVariable, "");
  std::fflush(stderr);
  _dup2(saved, _fileno(stderr));
  _close(saved);

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  DeleteFileA(path);
  EXPECT_NE(text.str().find("Read beyond end of file"), std::string::npos);
}

}  // namespace
}  // namespace orvitel
