#include "platform/win32/MainWindow.h"

#include <algorithm>
#include <utility>

#include "platform/win32/TrayMenu.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowDpi.h"

namespace orvitel {
namespace {

constexpr wchar_t kClassName[] = L"TOrvitel";
constexpr wchar_t kCaption[] = L"Orvitel";

// The designed form: position, size and the controls' rectangles.
constexpr int kLeft = 153;
constexpr int kTop = 180;
constexpr int kWidth = 695;
constexpr int kHeight = 227;
// Negative makes CreateFontW take it as character height rather than cell height: 8 points at 96
// DPI are 8 * 96 / 72 = 10.67, rounded to 11.
constexpr int kFontHeight = -11;  // 8 points

constexpr int kStartButtonId = 101;
constexpr int kStopButtonId = 102;
constexpr int kButton1Id = 103;
constexpr int kListBox1Id = 104;
constexpr int kListBoxItemHeight = 13;

// The program's own icon in its resources, shown in the caption and Alt+Tab.
constexpr WORD kProgramIconId = 1;

constexpr UINT_PTR kTimer1Id = 1;
constexpr UINT_PTR kTimer2Id = 2;
// In milliseconds, for both timers.
constexpr UINT kTimerInterval = 100;

std::wstring Wide(const std::string& text) { return WideFromCp1251(text); }

}  // namespace

MainWindow::MainWindow(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &MainWindow::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
  if (windowClass.hIcon == nullptr)  // a build without resources, as the tests are
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  // A class background given as a system colour has to be the colour's index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  RegisterClassExW(&windowClass);

  // The last argument comes back in WM_NCCREATE, where WindowProc stores it. FWindow is still null
  // while this call runs, so the messages sent during creation get default handling.
  FWindow = CreateWindowExW(0, kClassName, kCaption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, kLeft,
                            kTop, kWidth, kHeight, nullptr, nullptr, instance, this);
  if (FWindow == nullptr) return;
  // The DPI can be asked for only once the window exists, so it is created at the design size and
  // then moved and resized.
  FDpi = WindowDpi(FWindow);
  if (FDpi != kDesignDpi) {
    SetWindowPos(FWindow, nullptr, ScaleToDpi(kLeft, FDpi), ScaleToDpi(kTop, FDpi),
                 ScaleToDpi(kWidth, FDpi), ScaleToDpi(kHeight, FDpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Before the controls, since AddControl hands this font to each of them.
  FFont = MakeFont(FDpi);
  CreateControls(instance);
}

HFONT MainWindow::MakeFont(UINT dpi) {
  return CreateFontW(ScaleToDpi(kFontHeight, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

// The font goes last, when the controls that use it have been destroyed with their parent.
MainWindow::~MainWindow() {
  StopTimers();
  if (FWindow != nullptr) {
    // Messages sent by DestroyWindow then find no object and go to the default procedure instead
    // of into one being destroyed.
    SetWindowLongPtrW(FWindow, GWLP_USERDATA, 0);
    DestroyWindow(FWindow);
  }
  if (FFont != nullptr) DeleteObject(FFont);
}

// Takes position and size in design units, scales them for the window and keeps the unscaled
// values for ApplyDpi. FDpi, FFont and FWindow have to be set before.
HWND MainWindow::AddControl(HINSTANCE instance, const wchar_t* className, const wchar_t* caption,
                            DWORD style, DWORD extendedStyle, int left, int top, int width,
                            int height, int id) {
  // For a child window the menu argument carries the control's id, which WM_COMMAND reports back.
  HWND control = CreateWindowExW(
      extendedStyle, className, caption, WS_CHILD | WS_VISIBLE | style, ScaleToDpi(left, FDpi),
      ScaleToDpi(top, FDpi), ScaleToDpi(width, FDpi), ScaleToDpi(height, FDpi), FWindow,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (control == nullptr) return nullptr;
  if (FFont != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
  FControls.push_back({control, left, top, width, height});
  return control;
}

// Everything is laid out again from the design: sizes, the font, and the
// labels, which fit their text in the new font.
void MainWindow::ApplyDpi(UINT dpi) {
  // The same DPI again needs no work, and 0 is no usable scale.
  if (dpi == 0 || dpi == FDpi) return;
  FDpi = dpi;
  HFONT font = MakeFont(dpi);
  for (const PlacedControl& placed : FControls) {
    SetWindowPos(placed.Control, nullptr, ScaleToDpi(placed.Left, dpi), ScaleToDpi(placed.Top, dpi),
                 ScaleToDpi(placed.Width, dpi), ScaleToDpi(placed.Height, dpi),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (font != nullptr)
      SendMessageW(placed.Control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  if (font != nullptr) {
    // Only now, when the controls have been given the new font, may the old one be deleted. If no
    // new font could be made, the old one stays in use.
    if (FFont != nullptr) DeleteObject(FFont);
    FFont = font;
  }
  if (FListBox1 != nullptr)
    SendMessageW(FListBox1, LB_SETITEMHEIGHT, 0, ScaleToDpi(kListBoxItemHeight, dpi));
  // Sets the text already shown once more, only to have the label measured in the new font; the
  // loop above gave it its design size of 0 by 0.
  SetLabel(FLabel1, FShownLabel1, FShownLabel1);
  SetLabel(FLabel2, FShownLabel2, FShownLabel2);
  SetLabel(FLabel3, FShownLabel3, FShownLabel3);
  SetLabel(FLabel4, FShownLabel4, FShownLabel4);
}

void MainWindow::CreateControls(HINSTANCE instance) {
  AddControl(instance, L"BUTTON", L"Start", BS_PUSHBUTTON | WS_TABSTOP, 0, 32, 104, 75, 25,
             kStartButtonId);
  AddControl(instance, L"BUTTON", L"Stop", BS_PUSHBUTTON | WS_TABSTOP, 0, 120, 104, 75, 25,
             kStopButtonId);
  // The labels start with no size, as SetLabel fits them to their text. They send no commands the
  // window handles, so they share the id -1.
  FLabel1 = AddControl(instance, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 32, 16, 0, 0, -1);
  FLabel2 = AddControl(instance, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 32, 40, 0, 0, -1);
  FLabel3 = AddControl(instance, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 40, 72, 0, 0, -1);
  AddControl(instance, L"BUTTON", L"Button1", BS_PUSHBUTTON | WS_TABSTOP, 0, 520, 96, 75, 25,
             kButton1Id);
  FLabel4 = AddControl(instance, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 56, 136, 0, 0, -1);
  FListBox1 = AddControl(instance, L"LISTBOX", L"",
                         WS_VSCROLL | WS_TABSTOP | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                         WS_EX_CLIENTEDGE, 240, 88, 249, 97, kListBox1Id);
  if (FListBox1 != nullptr)
    SendMessageW(FListBox1, LB_SETITEMHEIGHT, 0, ScaleToDpi(kListBoxItemHeight, FDpi));

  // The shown texts are the starting captions; SyncControls later replaces them where the form's
  // differ.
  SetLabel(FLabel1, FShownLabel1, FShownLabel1);
  SetLabel(FLabel2, FShownLabel2, FShownLabel2);
  SetLabel(FLabel3, FShownLabel3, FShownLabel3);
  SetLabel(FLabel4, FShownLabel4, FShownLabel4);
}

// The form is not owned: it has to outlive the attachment, or Detach must be called first.
void MainWindow::Attach(TOrvitel& form) { FForm = &form; }

void MainWindow::Detach() { FForm = nullptr; }

void MainWindow::Show() {
  ShowWindow(FWindow, SW_SHOW);
  UpdateWindow(FWindow);
}

void MainWindow::StartTimers() {
  SetTimer(FWindow, kTimer1Id, kTimerInterval, nullptr);
  SetTimer(FWindow, kTimer2Id, kTimerInterval, nullptr);
}

// A WM_TIMER already in the queue is not removed by KillTimer and can still arrive; OnMessage
// ignores it once the form is detached.
void MainWindow::StopTimers() {
  if (FWindow == nullptr) return;
  KillTimer(FWindow, kTimer1Id);
  KillTimer(FWindow, kTimer2Id);
}

// Runs until WM_QUIT, for which GetMessageW returns 0, and gives back its exit code. The result is
// a BOOL with a third value, -1 for an error, so it cannot simply be tested for true.
int MainWindow::RunMessageLoop() {
  MSG message;
  while (true) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);
    if (got == -1) return 0;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    // WM_NCCREATE comes before the messages that need the object, so the pointer is stored here
    // rather than after CreateWindowExW returns.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Null user data means before WM_NCCREATE or after the destructor has cleared it; a null FWindow
  // means that the window is still being created.
  if (self == nullptr || self->FWindow == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  // No exception may cross the system's frames: a handler that fails ends
  // that handler only, and the program goes on with the next message.
  try {
    return self->OnMessage(message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  TOrvitel* form = FForm;
  if (form != nullptr && form->Tray.FTaskbarCreatedMsg != 0 &&
      message == form->Tray.FTaskbarCreatedMsg) {
    form->TaskbarCreated();
    return DefWindowProcW(FWindow, message, wParam, lParam);
  }
  switch (message) {
    case WM_TIMER:
      if (form != nullptr) {
        if (wParam == kTimer1Id) form->Timer1Timer();
        if (wParam == kTimer2Id) form->Timer2Timer();
        SyncControls();
      }
      return 0;
    case WM_COPYDATA:
      if (form != nullptr) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (data != nullptr) {
          std::string payload;
          if (data->lpData != nullptr && data->cbData != 0)
            payload.assign(static_cast<const char*>(data->lpData), data->cbData);
          form->WMCopyData(static_cast<WindowHandle>(wParam), data->dwData, payload);
          SyncControls();
        }
      }
      return 0;
    case WM_POWERBROADCAST:
      if (form == nullptr) break;
      form->WMPowerBroadcast(wParam);
      SyncControls();
      return 0;
    case WM_QUERYENDSESSION:
      if (form == nullptr) break;
      return form->WMQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
      if (form == nullptr) break;
      if (wParam != FALSE) {
        // The process may be ended once this returns: the form is torn down
        // now, and nothing reaches it afterwards.
        StopTimers();
        form->WMEndSession(true);
        Detach();
      } else {
        form->WMEndSession(false);
      }
      return 0;
    case WM_TRAYICONNOTIFY:
      if (form != nullptr && (lParam == WM_RBUTTONUP || lParam == WM_LBUTTONDBLCLK) &&
          ShowTrayMenu(FWindow) && FForm != nullptr)
        FForm->Exit1Click();
      return 0;
    case WM_COMMAND:
      if (form != nullptr && HIWORD(wParam) == BN_CLICKED) {
        if (LOWORD(wParam) == kStartButtonId) form->StartButtonClick();
        if (LOWORD(wParam) == kStopButtonId) form->StopButtonClick();
        return 0;
      }
      break;
    case WM_ACTIVATE:
      if (form != nullptr && LOWORD(wParam) != WA_INACTIVE) FormActivate();
      break;
    case WM_SHOWWINDOW:
      // Before the window appears: the labels fit the texts they hold.
      if (wParam != FALSE) FitLabelsLeftWhileHidden();
      break;
    case WM_SIZE:
      // Minimised, only the tray icon is left: no window, no taskbar entry.
      if (wParam == SIZE_MINIMIZED) ShowWindow(FWindow, SW_HIDE);
      break;
    case WM_SYSCOMMAND:
      // The first restore from the minimised state also shows the window
      // again; later ones are left to the system.
      if ((wParam & 0xFFF0) == SC_RESTORE && FRestoreHandlerInstalled && IsIconic(FWindow)) {
        FRestoreHandlerInstalled = false;
        const LRESULT result = DefWindowProcW(FWindow, message, wParam, lParam);
        ShowWindow(FWindow, SW_SHOW);
        return result;
      }
      break;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: the system suggests where.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      if (suggested != nullptr)
        SetWindowPos(FWindow, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      ApplyDpi(LOWORD(wParam));
      return 0;
    }
    case WM_CLOSE:
      // Closing the main window ends the program; the window itself lives
      // on until the form has been torn down.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(FWindow, message, wParam, lParam);
}

// When the form does not want its window shown, moves it out of sight and hides it. A window 695
// wide goes to x = -695, so its right edge lies at 0.
void MainWindow::FormActivate() {
  if (FForm == nullptr || FForm->ShowMainForm()) return;
  RECT bounds{};
  GetWindowRect(FWindow, &bounds);
  const int width = bounds.right - bounds.left;
  SetWindowPos(FWindow, nullptr, -width, bounds.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(FWindow, SW_HIDE);
}

// Auto-sized, as the designed labels are: the control fits its text. It is
// sized before it takes the text, because a static control may paint its new
// text at once at its old width (a text that no longer fits wraps its last
// word out of sight), and a resize repaints only the strip it adds. The
// hidden window (the normal run) changes a label's text every tick; nobody
// sees its size then, so it is fitted when the window is shown.
void MainWindow::SetLabel(HWND label, const std::string& text, std::string& shown) {
  shown = text;
  if (label == nullptr) return;
  const std::wstring wide = Wide(text);
  const bool visible = IsWindowVisible(FWindow) != FALSE;
  if (visible)
    FitLabel(label, wide);
  else
    FLabelsToFit = true;
  SetWindowTextW(label, wide.c_str());
  // All of it is painted again, whatever the control itself repainted.
  if (visible) InvalidateRect(label, nullptr, TRUE);
}

void MainWindow::FitLabel(HWND label, const std::wstring& text) {
  SIZE extent{};
  HDC dc = GetDC(label);
  if (dc == nullptr) return;
  HGDIOBJ previous = FFont != nullptr ? SelectObject(dc, FFont) : nullptr;
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(label, dc);
  SetWindowPos(label, nullptr, 0, 0, extent.cx, extent.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::FitLabelsLeftWhileHidden() {
  if (!FLabelsToFit) return;
  FLabelsToFit = false;
  const std::pair<HWND, const std::string*> labels[] = {{FLabel1, &FShownLabel1},
                                                        {FLabel2, &FShownLabel2},
                                                        {FLabel3, &FShownLabel3},
                                                        {FLabel4, &FShownLabel4}};
  for (const auto& [label, text] : labels)
    if (label != nullptr) FitLabel(label, Wide(*text));
}

// Compares the form's captions with what was last shown and touches only controls that differ, so
// the ticks every 100 ms do not redraw unchanged text.
void MainWindow::SyncControls() {
  if (FForm == nullptr) return;
  if (FForm->Captions.Label1 != FShownLabel1)
    SetLabel(FLabel1, FForm->Captions.Label1, FShownLabel1);
  if (FForm->Captions.Label2 != FShownLabel2)
    SetLabel(FLabel2, FForm->Captions.Label2, FShownLabel2);
  if (FForm->Captions.Label4 != FShownLabel4)
    SetLabel(FLabel4, FForm->Captions.Label4, FShownLabel4);
  const std::vector<std::string>& items = FForm->Captions.ListBox1;
  if (items == FShownListBox1 || FListBox1 == nullptr) return;
  // The journal only grows: add the new lines, or rebuild if it did not.
  const bool grown = items.size() > FShownListBox1.size() &&
                     std::equal(FShownListBox1.begin(), FShownListBox1.end(), items.begin());
  // With 3 lines shown and 5 in the form, the loop adds those at index 3 and 4. A list that is
  // shorter, or differs in an earlier line, is cleared and filled from 0.
  size_t first = FShownListBox1.size();
  if (!grown) {
    SendMessageW(FListBox1, LB_RESETCONTENT, 0, 0);
    first = 0;
  }
  // The temporary wide string lasts until SendMessageW returns, by which time the list box has its
  // own copy.
  for (size_t i = first; i < items.size(); ++i)
    SendMessageW(FListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(items[i]).c_str()));
  FShownListBox1 = items;
}

}  // namespace orvitel
