#pragma once
// What the serial reader takes from the operating system: the clocks, a
// pause, its port, and a way to end its waits. Tools and tests that only run
// a reader implement this part alone.

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "seam/SerialPort.h"

namespace orvitel {

class IReaderPlatform {
 public:
  virtual ~IReaderPlatform() = default;

  virtual TDateTime Now() = 0;  // local wall clock
  virtual uint32_t GetTickCount() = 0;
  virtual void Sleep(uint32_t milliseconds) = 0;

  // Ends the reader's wait, in WaitForWake or in the WaitForData of a port
  // opened here, at once; when it is not waiting, its next wait returns at
  // once. Any thread may call it.
  virtual void WakeReader() = 0;
  // The reader's wait while it has no port: until WakeReader or the time-out.
  virtual void WaitForWake(uint32_t timeoutMs) = 0;

  // Opens and configures the port (kKeepLineSettings leaves its line
  // settings alone); nullptr when it cannot be opened or configured.
  virtual std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& devicePath,
                                                      int32_t baudRate) = 0;
};

}  // namespace orvitel
