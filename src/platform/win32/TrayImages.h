#pragma once
// The two 16 x 16 tray images, drawn in code: "GPS" on a white band across
// rows 3 to 13, red while the fix is stale (image 0), dark green while it is
// fresh (image 1); everything outside the band is transparent.

#include <windows.h>

#include <array>
#include <cstdint>

namespace orvitel {

inline constexpr int kTrayImageSize = 16;
inline constexpr int kTrayBandTop = 3;
inline constexpr int kTrayBandBottom = 13;  // inclusive

// 0xAARRGGBB, row by row from the top; alpha 0 is a transparent pixel. Any
// index other than 1 gives image 0.
std::array<uint32_t, kTrayImageSize * kTrayImageSize> TrayImagePixels(int32_t index);

// An icon of the image, with a mask matching its transparency. The caller
// destroys it. nullptr when the system cannot make one.
HICON MakeTrayIcon(int32_t index);

}  // namespace orvitel
