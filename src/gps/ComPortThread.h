#pragma once
// The serial reader: owns one port, reads it a byte at a time, frames NMEA
// sentences, parses $GPRMC into the current fix and keeps the receiver status.
// (Skeleton of the public surface; the receiver work fills in the rest.)

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/DateTime.h"
#include "gps/GpsStatus.h"
#include "platform/Platform.h"

namespace orvitel {

class TComPortThread {
 public:
  TComPortThread(bool createSuspended, const std::string& portName, int32_t baudRate,
                 IPlatform& platform);
  // Requests termination, waits for the loop to end, then closes the port.
  ~TComPortThread();
  TComPortThread(const TComPortThread&) = delete;
  TComPortThread& operator=(const TComPortThread&) = delete;

  bool FreeOnTerminate = true;
  void Resume();

  // Copies the fix out under FLock; true when it is fresh.
  bool GetData(long double& speed, long double& course, TDateTime& gpsTime);

  // Read by the main thread without the lock.
  std::atomic<int32_t> FStatus{gsStarting};
};

}  // namespace orvitel
