#pragma once
// The dots per inch a window is drawn at. The program declares itself aware
// of each monitor's DPI, so the system no longer blows its window up: the
// designed sizes, made for 96 DPI, are scaled here instead.

#include <windows.h>

namespace orvitel {

inline constexpr UINT kDesignDpi = 96;

// The window's monitor's DPI from Windows 10 on; before that the system's.
UINT WindowDpi(HWND window);

// A length of the 96-DPI design at this DPI, rounded to the nearest pixel.
int ScaleToDpi(int designed, UINT dpi);

}  // namespace orvitel
