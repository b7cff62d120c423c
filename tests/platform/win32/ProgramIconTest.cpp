// The program's icon file is drawn by a script; its 16-pixel image must stay
// the tray's "fresh fix" image, pixel for pixel.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "TempDir.h"
#include "platform/win32/TrayImages.h"

namespace orvitel {
namespace {

uint32_t Read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

TEST(ProgramIcon, ItsSmallImageIsTheTraysFreshFixImage) {
  const std::string icon = testing::ReadWholeFile(
      std::string(ORVITEL_TEST_DATA) + "/../../src/platform/win32/resources/orvitel.ico");
  ASSERT_GE(icon.size(), 22u);
  const auto count = static_cast<uint16_t>(Read32(icon, 4) & 0xFFFF);
  const auto pixels = TrayImagePixels(1);
  bool found = false;
  for (uint16_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * static_cast<size_t>(i);
    if (static_cast<unsigned char>(icon[entry]) != kTrayImageSize) continue;
    found = true;
    const size_t image = Read32(icon, entry + 12);
    ASSERT_EQ(Read32(icon, image), 40u);  // a bitmap header
    const size_t colour = image + 40;
    ASSERT_LE(colour + pixels.size() * 4, icon.size());
    for (int y = 0; y < kTrayImageSize; ++y) {
      for (int x = 0; x < kTrayImageSize; ++x) {
        const size_t row = static_cast<size_t>(kTrayImageSize - 1 - y);  // stored bottom-up
        EXPECT_EQ(Read32(icon, colour + (row * kTrayImageSize + x) * 4),
                  pixels[y * kTrayImageSize + x])
            << "x " << x << ", y " << y;
      }
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace orvitel
