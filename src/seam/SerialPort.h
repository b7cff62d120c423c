#pragma once

#include <cstdint>
#include <string_view>

namespace orvitel {

// A COM port's device path is this prefix and the port's number, as the
// settings give it; each platform maps such a path to its own device.
inline constexpr std::string_view kComPortPrefix = "\\\\.\\com";
// The baud rate that opens a port with its own line settings left alone.
inline constexpr int32_t kKeepLineSettings = -2;

// An open serial port. Closing happens in the destructor and never throws.
class ISerialPort {
 public:
  virtual ~ISerialPort() = default;
  // Returns at once with the bytes already received (0 when none, or when the
  // read failed). May throw: the reader treats that as a broken port.
  virtual uint32_t Read(char* buffer, uint32_t size) = 0;
  // Returns when bytes have arrived, when the time-out has passed, or when the
  // platform that opened the port was told to wake its reader, whichever
  // comes first; the next Read says what arrived. A port that cannot wait
  // returns at once. May throw like Read.
  virtual void WaitForData(uint32_t timeoutMs) = 0;
};

}  // namespace orvitel
