#pragma once

#include <cstdint>

namespace orvitel {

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
