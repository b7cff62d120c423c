#pragma once
// Local time as localtime_r gives it, without asking the C library every
// time: between two changes of the zone's offset, local time is UTC plus the
// offset. The reader asks for the time twice for every burst of bytes.

#include <time.h>

#include <mutex>

namespace orvitel {

class PosixLocalTime {
 public:
  // The date and time of day of the moment (tm_year to tm_sec, tm_gmtoff).
  struct tm At(time_t moment);
  // The C library has loaded the zone again.
  void Forget();

 private:
  std::mutex FLock;
  bool FKnown = false;
  // Where localtime_r does more than add the offset (a zone that counts leap
  // seconds), it is asked every time until the zone changes.
  bool FAskLibrary = false;
  time_t FFrom = 0;   // the offset holds from here...
  time_t FUntil = 0;  // ...to just before here
  long FOffset = 0;
};

// The civil date and time of day of a count of seconds from 1970-01-01.
struct tm CivilTime(long long seconds);

}  // namespace orvitel
