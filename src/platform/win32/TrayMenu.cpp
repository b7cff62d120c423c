#include "platform/win32/TrayMenu.h"

namespace orvitel {
namespace {

constexpr UINT kExitCommand = 1;

// Handles what is already queued. A quit request found here is put back for
// the main loop, which is the one that must end.
void ProcessWaitingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

bool ShowTrayMenu(HWND owner) {
  SetForegroundWindow(owner);
  ProcessWaitingMessages();

  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return false;
  AppendMenuW(menu, MF_STRING, kExitCommand, L"Exit");
  POINT cursor{};
  GetCursorPos(&cursor);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, cursor.x,
                     cursor.y, 0, owner, nullptr));
  DestroyMenu(menu);
  // Lets the menu's owner leave the foreground state the menu left it in.
  PostMessageW(owner, WM_NULL, 0, 0);
  return chosen == kExitCommand;
}

}  // namespace orvitel
