// The settings a Windows serial port is opened with, byte for byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/Win32SerialPort.h"

namespace orvitel {
namespace {

std::vector<uint8_t> BytesOf(const DCB& dcb) {
  std::vector<uint8_t> bytes(sizeof dcb);
  std::memcpy(bytes.data(), &dcb, sizeof dcb);
  return bytes;
}

// Whatever the port reported, it is given the rate, 8N1 and the one flag
// word ports have always been given (binary, DTR and RTS on, transmit on
// after XOFF, abort on error); every other byte stays as the port had it.
TEST(Win32SerialPort, LineSettingsChangeOnlyRateFramingAndFlags) {
  constexpr uint32_t kFlagWord = 0x5091;
  constexpr size_t kFlagsAt = offsetof(DCB, BaudRate) + sizeof(DWORD);
  std::vector<DCB> reported(3);
  std::memset(&reported[1], 0xFF, sizeof(DCB));
  for (size_t i = 0; i < sizeof(DCB); ++i)
    reinterpret_cast<uint8_t*>(&reported[2])[i] = static_cast<uint8_t>(i * 37 + 11);
  for (DCB& dcb : reported) dcb.DCBlength = sizeof dcb;

  for (const DWORD rate : {4800u, 115200u}) {
    for (const DCB& dcb : reported) {
      std::vector<uint8_t> expected = BytesOf(dcb);
      std::memcpy(expected.data() + offsetof(DCB, BaudRate), &rate, sizeof rate);
      std::memcpy(expected.data() + kFlagsAt, &kFlagWord, sizeof kFlagWord);
      expected[offsetof(DCB, ByteSize)] = 8;
      expected[offsetof(DCB, Parity)] = NOPARITY;
      expected[offsetof(DCB, StopBits)] = ONESTOPBIT;
      EXPECT_EQ(BytesOf(LineSettings(dcb, rate)), expected) << rate;
    }
  }
}

}  // namespace
}  // namespace orvitel
