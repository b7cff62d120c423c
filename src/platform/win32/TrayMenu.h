#pragma once
// The tray icon's popup menu: one item, "Exit".

#include <windows.h>

namespace orvitel {

// Brings the owner to the foreground (without it the menu would not close
// when the user clicks elsewhere), handles the messages already waiting and
// opens the menu at the mouse cursor. True when "Exit" was chosen.
bool ShowTrayMenu(HWND owner);

}  // namespace orvitel
