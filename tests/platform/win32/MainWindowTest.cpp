// The form's window: what each message does to the form, what the sender gets
// back, and that nothing reaches the form once it is being torn down.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FakePlatform.h"
#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "platform/win32/MainWindow.h"
#include "subtitles/ExpandTemplate.h"

namespace orvitel {
namespace {

using testing::FakePlatform;

// The first child window of the class whose text is the given one.
HWND FindChild(HWND parent, const wchar_t* className, const std::wstring& text) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[32] = {};
    GetClassNameW(child, name, 32);
    wchar_t caption[256] = {};
    GetWindowTextW(child, caption, 256);
    if (lstrcmpiW(name, className) == 0 && (text.empty() || text == caption)) return child;
  }
  return nullptr;
}

// A quit request the test caused, taken off the queue so that it does not
// end anything else; -1 when there was none.
int TakeQuitRequest() {
  MSG message;
  if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
    return static_cast<int>(message.wParam);
  return -1;
}

struct MainWindowFixture : ::testing::Test {
  FakePlatform platform;
  MainWindow window{GetModuleHandleW(nullptr)};
  std::unique_ptr<TOrvitel> form;

  void SetUp() override {
    ASSERT_NE(window.Handle(), nullptr);
    platform.OwnWindow = reinterpret_cast<WindowHandle>(window.Handle());
    MakeForm();
  }
  void TearDown() override {
    window.Detach();
    TakeQuitRequest();
  }
  void MakeForm() {
    window.Detach();
    form = std::make_unique<TOrvitel>(platform, platform);
    window.Attach(*form);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(window.Handle(), message, wParam, lParam);
  }
  LRESULT SendCopyData(uintptr_t kind, WPARAM sender, const void* bytes, DWORD size) {
    COPYDATASTRUCT data{};
    data.dwData = kind;
    data.cbData = size;
    data.lpData = const_cast<void*>(bytes);
    return Send(WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&data));
  }
};

TEST_F(MainWindowFixture, IsTheDesignedHiddenWindow) {
  EXPECT_EQ(FindWindowA(nullptr, "Orvitel"), window.Handle());
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
  RECT bounds{};
  GetWindowRect(window.Handle(), &bounds);
  EXPECT_EQ(bounds.left, 153);
  EXPECT_EQ(bounds.top, 180);
  EXPECT_EQ(bounds.right - bounds.left, 695);
  EXPECT_EQ(bounds.bottom - bounds.top, 227);
  for (const wchar_t* caption : {L"Start", L"Stop", L"Button1"})
    EXPECT_NE(FindChild(window.Handle(), L"Button", caption), nullptr) << caption;
  for (const wchar_t* caption : {L"Label1", L"Label2", L"Label3", L"Label4"})
    EXPECT_NE(FindChild(window.Handle(), L"Static", caption), nullptr) << caption;
  EXPECT_NE(FindChild(window.Handle(), L"ListBox", L""), nullptr);
}

TEST_F(MainWindowFixture, CopyDataReachesTheFormWithExactBytesAndAnswersZero) {
  // A request is answered to the window in wParam with its expansion; the
  // bytes are taken as counted, an embedded zero included.
  const char request[] = "ab\0cd";
  EXPECT_EQ(SendCopyData(1, 0x2468, request, 5), 0);
  ASSERT_EQ(platform.Sent.size(), 1u);
  EXPECT_EQ(platform.Sent[0].Target, 0x2468u);
  EXPECT_EQ(platform.Sent[0].Payload, std::string(request, 5));

  // No bytes, with or without a pointer: an empty request.
  EXPECT_EQ(SendCopyData(1, 0x2468, nullptr, 0), 0);
  EXPECT_EQ(SendCopyData(1, 0x2468, request, 0), 0);
  ASSERT_EQ(platform.Sent.size(), 3u);
  EXPECT_EQ(platform.Sent[1].Payload, "");
  EXPECT_EQ(platform.Sent[2].Payload, "");

  EXPECT_EQ(SendCopyData(2, 0, "Text4=abc", 9), 0);
  EXPECT_EQ(form->Settings.FTexts[4], "abc");
  for (uintptr_t kind : {uintptr_t{0}, uintptr_t{3}, ~uintptr_t{0}})
    EXPECT_EQ(SendCopyData(kind, 0, "Text4=bad", 9), 0);
  EXPECT_EQ(form->Settings.FTexts[4], "abc");
  EXPECT_EQ(platform.Sent.size(), 3u);

  // Megabytes of every byte value, as a command and as a request.
  std::string big(8 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  EXPECT_EQ(SendCopyData(2, 0, big.data(), static_cast<DWORD>(big.size())), 0);
  EXPECT_EQ(SendCopyData(1, 0x2468, big.data(), static_cast<DWORD>(big.size())), 0);
  ASSERT_EQ(platform.Sent.size(), 4u);
  // The request's expansion stops at its cap.
  EXPECT_EQ(platform.Sent[3].Payload, big.substr(0, kMaxExpandedText));
}

TEST_F(MainWindowFixture, ShutdownQueryLetsTheSessionEndAndCloseAsksToQuitWithCodeZero) {
  // Zero would veto the shutdown and hold it up with the system's screen.
  EXPECT_NE(Send(WM_QUERYENDSESSION, 0, ENDSESSION_CLOSEAPP), 0);
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{0});

  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(TakeQuitRequest(), 0);
  EXPECT_TRUE(IsWindow(window.Handle()));  // it lives until the form is gone
}

TEST_F(MainWindowFixture, SessionEndTearsTheFormDownBeforeAnswering) {
  form->AddTrayIcon(0);
  form->StartButtonClick();
  Send(WM_ENDSESSION, FALSE);  // the session goes on: so does the program
  EXPECT_NE(form->FComThread, nullptr);
  EXPECT_TRUE(platform.QuitCodes.empty());

  EXPECT_EQ(Send(WM_ENDSESSION, TRUE), 0);
  EXPECT_TRUE(form->Lifecycle.FDestroyed);
  EXPECT_EQ(form->FComThread, nullptr);
  EXPECT_EQ(platform.TrayCalls.back().Action, TrayAction::Delete);
  EXPECT_EQ(platform.QuitCodes, std::vector<int32_t>{0});
  // From now on nothing reaches the form: no late command, no second end.
  const size_t trayCalls = platform.TrayCalls.size();
  EXPECT_EQ(SendCopyData(2, 0, "Text1=late", 10), 0);
  Send(WM_ENDSESSION, TRUE);
  EXPECT_EQ(form->Settings.FTexts[1], "");
  EXPECT_EQ(platform.TrayCalls.size(), trayCalls);
}

TEST_F(MainWindowFixture, PowerEventsAnswerZeroAndTheJournalIsShown) {
  form->Settings.FSyncTimeDate = true;
  EXPECT_EQ(Send(WM_POWERBROADCAST, 7), 0);
  EXPECT_EQ(Send(WM_POWERBROADCAST, 10), 0);
  ASSERT_EQ(form->Captions.ListBox1.size(), 2u);
  HWND list = FindChild(window.Handle(), L"ListBox", L"");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  wchar_t line[256] = {};
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(line));
  EXPECT_EQ(std::wstring(line),
            std::wstring(form->Captions.ListBox1[1].begin(), form->Captions.ListBox1[1].end()));
}

// The clock is the fake's: only what would have been set is recorded.
TEST_F(MainWindowFixture, TheSuspendNoticeCorrectsTheClock) {
  form->Settings.FSyncTimeDate = true;
  TryEncodeDate(2020, 1, 1, form->FBuildDate);
  platform.Clock = 45000.5;  // 2023-03-15 12:00
  form->Clock.FClockOffset = 30 * kOneSecond;
  form->Clock.FOffsetSamples = 101;
  EXPECT_EQ(Send(WM_POWERBROADCAST, PBT_APMSUSPEND), 0);
  ASSERT_EQ(platform.SystemTimesSet.size(), 1u);
  EXPECT_EQ(platform.SystemTimesSet[0].wSecond, 30);
  EXPECT_EQ(form->Clock.FOffsetSamples, 0);
}

// The texts are current while the window is hidden; the labels are sized
// to them, as auto-sized labels, when it is shown.
TEST_F(MainWindowFixture, TicksCopyTheCaptionsIntoTheLabels) {
  const auto width = [](HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    return bounds.right - bounds.left;
  };
  HWND label1 = FindChild(window.Handle(), L"Static", L"Label1");
  ASSERT_NE(label1, nullptr);
  const LONG designed = width(label1);
  form->Captions.Label1 = Cp1251("Поток остановлен.");
  form->Captions.Label4 = "0    , 0:00:01    5";
  Send(WM_TIMER, 2);  // with no reader the tick changes nothing itself
  EXPECT_EQ(FindChild(window.Handle(), L"Static", L"Поток остановлен."), label1);
  EXPECT_NE(FindChild(window.Handle(), L"Static", L"0    , 0:00:01    5"), nullptr);
  EXPECT_EQ(FindChild(window.Handle(), L"Static", L"Label4"), nullptr);
  EXPECT_EQ(width(label1), designed) << "laid out while hidden";

  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  EXPECT_GT(width(label1), designed);
  const LONG shown = width(label1);
  form->Captions.Label1 = Cp1251("Поток остановлен. Порт закрыт.");
  Send(WM_TIMER, 2);
  EXPECT_GT(width(label1), shown) << "not laid out while visible";
  ShowWindow(window.Handle(), SW_HIDE);
}

// What a control shows on the screen, one colour per pixel, row by row.
std::vector<COLORREF> Pixels(HWND control, SIZE& size) {
  RECT r{};
  GetClientRect(control, &r);
  size = {r.right, r.bottom};
  std::vector<COLORREF> pixels;
  HDC shown = GetDC(control);
  if (shown == nullptr) return pixels;
  HDC copy = CreateCompatibleDC(shown);
  HBITMAP bitmap = CreateCompatibleBitmap(shown, size.cx, size.cy);
  HGDIOBJ previous = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, size.cx, size.cy, shown, 0, 0, SRCCOPY);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(copy, x, y));
  SelectObject(copy, previous);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(control, shown);
  return pixels;
}

// Every message the window has waiting, paints included, as the loop would.
void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    DispatchMessageW(&message);
  }
}

// A label whose text grows or shrinks shows all of its text: its pixels are
// those of a label made with that text from the start.
TEST_F(MainWindowFixture, ALabelShowsItsWholeTextAfterEveryChange) {
  platform.ExtraArguments = {"/NotHide"};
  MakeForm();
  window.Show();
  Pump();
  HWND label4 = FindChild(window.Handle(), L"Static", L"Label4");
  ASSERT_NE(label4, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(label4, WM_GETFONT, 0, 0));
  // A course that gains a digit, then loses two; a line that grows by words.
  for (const char* text : {"10.5; 15", "10.5; 245", "10.5; 5", "7; 5", "0    , 0:00:01    5",
                           "0    , 0:00:01    12345 km/h", "1"}) {
    form->Captions.Label4 = text;
    Send(WM_TIMER, 2);
    Pump();
    const std::wstring wide(text, text + std::string(text).size());
    HWND made =
        CreateWindowExW(0, L"STATIC", wide.c_str(), WS_CHILD | SS_LEFT | SS_NOPREFIX, 300, 8, 1, 1,
                        window.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(made, nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SIZE extent{};
    HDC dc = GetDC(made);
    HGDIOBJ previous = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
    SelectObject(dc, previous);
    ReleaseDC(made, dc);
    SetWindowPos(made, nullptr, 0, 0, extent.cx, extent.cy, SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(made, SW_SHOWNA);
    Pump();
    SIZE shownSize{}, madeSize{};
    const std::vector<COLORREF> shown = Pixels(label4, shownSize);
    const std::vector<COLORREF> expected = Pixels(made, madeSize);
    DestroyWindow(made);
    EXPECT_EQ(shownSize.cx, extent.cx) << text;
    EXPECT_EQ(shownSize.cy, extent.cy) << text;
    ASSERT_FALSE(expected.empty()) << text;
    EXPECT_TRUE(shown == expected) << "Label4 does not show all of \"" << text << "\"";
  }
  ShowWindow(window.Handle(), SW_HIDE);
}

// Declared aware of each monitor's DPI, the window scales its 96-DPI design
// itself when moved to a monitor of another DPI.
TEST_F(MainWindowFixture, AnotherMonitorsDpiScalesTheDesign) {
  HWND start = FindChild(window.Handle(), L"Button", L"Start");
  HWND list = FindChild(window.Handle(), L"ListBox", L"");
  HWND label3 = FindChild(window.Handle(), L"Static", L"Label3");
  ASSERT_NE(label3, nullptr);
  RECT before{};
  GetWindowRect(label3, &before);

  // Within the test display, which holds no larger window.
  RECT suggested{10, 50, 10 + 900, 50 + 341};
  Send(WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT bounds{};
  GetWindowRect(window.Handle(), &bounds);
  EXPECT_EQ(bounds.left, 10);
  EXPECT_EQ(bounds.right - bounds.left, 900);
  // Placed in the client area, rounded to the nearest pixel: 1.5 times the design.
  const auto placed = [&](HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window.Handle(), reinterpret_cast<POINT*>(&r), 2);
    return std::vector<LONG>{r.left, r.top, r.right - r.left, r.bottom - r.top};
  };
  EXPECT_EQ(placed(start), (std::vector<LONG>{48, 156, 113, 38}));
  EXPECT_EQ(placed(list), (std::vector<LONG>{360, 132, 374, 146}));
  // Labels fit their text in the new font once the window is seen.
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  RECT after{};
  GetWindowRect(label3, &after);
  ShowWindow(window.Handle(), SW_HIDE);
  EXPECT_GT(after.bottom - after.top, before.bottom - before.top);  // a larger font
}

TEST_F(MainWindowFixture, TaskbarCreatedAddsTheIconAgain) {
  form->Tray.FTaskbarCreatedMsg = RegisterWindowMessageA("TaskbarCreated");
  form->Tray.FTrayIconIndex = 1;
  Send(form->Tray.FTaskbarCreatedMsg);
  ASSERT_EQ(platform.TrayCalls.size(), 1u);
  EXPECT_EQ(platform.TrayCalls[0].Action, TrayAction::Add);
  EXPECT_EQ(platform.TrayCalls[0].Request.ImageIndex, 1);
}

TEST_F(MainWindowFixture, ButtonsStartAndStopTheReader) {
  HWND start = FindChild(window.Handle(), L"Button", L"Start");
  HWND stop = FindChild(window.Handle(), L"Button", L"Stop");
  Send(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(start), BN_CLICKED), reinterpret_cast<LPARAM>(start));
  EXPECT_NE(form->FComThread, nullptr);
  Send(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(stop), BN_CLICKED), reinterpret_cast<LPARAM>(stop));
  EXPECT_EQ(form->FComThread, nullptr);
}

TEST_F(MainWindowFixture, ActivationHidesTheWindowOffScreenUnlessShownOnPurpose) {
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  Send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
  RECT bounds{};
  GetWindowRect(window.Handle(), &bounds);
  EXPECT_EQ(bounds.left, -695);

  platform.ExtraArguments = {"/NotHide"};
  MakeForm();
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  Send(WM_ACTIVATE, WA_ACTIVE);
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
  ShowWindow(window.Handle(), SW_HIDE);
}

TEST_F(MainWindowFixture, MinimisingLeavesOnlyTheTrayAndRestoringShowsTheWindowAgain) {
  platform.ExtraArguments = {"/NotHide"};
  MakeForm();
  window.Show();
  Send(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(window.Handle()));
  EXPECT_FALSE(IsWindowVisible(window.Handle()));
  Send(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_FALSE(IsIconic(window.Handle()));
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
  ShowWindow(window.Handle(), SW_HIDE);
}

TEST_F(MainWindowFixture, NothingReachesADetachedForm) {
  window.Detach();
  EXPECT_EQ(SendCopyData(2, 0, "Text1=late", 10), 0);
  EXPECT_EQ(SendCopyData(1, 0x2468, "late", 4), 0);
  Send(WM_QUERYENDSESSION);
  Send(WM_TIMER, 1);
  EXPECT_EQ(form->Settings.FTexts[1], "");
  EXPECT_TRUE(platform.Sent.empty());
  EXPECT_TRUE(platform.QuitCodes.empty());
}

}  // namespace
}  // namespace orvitel
