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
};

}  // namespace orvitel
