#include "platform/win32/TrayImages.h"

#include <cstring>

namespace orvitel {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;        // RGB 255, 0, 0
constexpr uint32_t kDarkGreen = 0xFF008000;  // RGB 0, 128, 0
constexpr uint32_t kTransparent = 0x00000000;

// The letters, 4 x 7 each with one blank column between, centred in the
// band; '#' is ink.
constexpr int kGlyphTop = 5;
constexpr int kGlyphRows = 7;
constexpr int kGlyphWidth = 4;
constexpr const char* kLetters[3][kGlyphRows] = {
    {".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"},  // G
    {"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."},  // P
    {".###", "#...", "#...", ".##.", "...#", "...#", "###."},  // S
};
constexpr int kGlyphLeft = 1;

}  // namespace

std::array<uint32_t, kTrayImageSize * kTrayImageSize> TrayImagePixels(int32_t index) {
  const uint32_t ink = index == 1 ? kDarkGreen : kRed;
  std::array<uint32_t, kTrayImageSize * kTrayImageSize> pixels{};
  for (int y = 0; y < kTrayImageSize; ++y) {
    const bool inBand = y >= kTrayBandTop && y <= kTrayBandBottom;
    for (int x = 0; x < kTrayImageSize; ++x) {
      uint32_t colour = inBand ? kWhite : kTransparent;
      const int gy = y - kGlyphTop;
      const int gx = x - kGlyphLeft;
      const int letter = gx / (kGlyphWidth + 1);
      const int column = gx % (kGlyphWidth + 1);
      if (gy >= 0 && gy < kGlyphRows && gx >= 0 && letter < 3 && column < kGlyphWidth &&
          kLetters[letter][gy][column] == '#')
        colour = ink;
      pixels[y * kTrayImageSize + x] = colour;
    }
  }
  return pixels;
}

HICON MakeTrayIcon(int32_t index) {
  const auto pixels = TrayImagePixels(index);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = kTrayImageSize;
  info.bmiHeader.biHeight = -kTrayImageSize;  // top-down, as the pixel array
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (colour == nullptr) return nullptr;
  // 0xAARRGGBB is exactly the BGRA byte order of a 32-bit DIB.
  std::memcpy(bits, pixels.data(), sizeof(pixels));

  // One bit per pixel, rows of 16 bits (word aligned): 1 where transparent.
  uint8_t maskBits[kTrayImageSize * 2] = {};
  for (int y = 0; y < kTrayImageSize; ++y)
    for (int x = 0; x < kTrayImageSize; ++x)
      if ((pixels[y * kTrayImageSize + x] >> 24) == 0)
        maskBits[y * 2 + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  HBITMAP mask = CreateBitmap(kTrayImageSize, kTrayImageSize, 1, 1, maskBits);

  HICON icon = nullptr;
  if (mask != nullptr) {
    ICONINFO iconInfo{};
    iconInfo.fIcon = TRUE;
    iconInfo.hbmMask = mask;
    iconInfo.hbmColor = colour;
    icon = CreateIconIndirect(&iconInfo);  // copies both bitmaps
    DeleteObject(mask);
  }
  DeleteObject(colour);
  return icon;
}

}  // namespace orvitel
