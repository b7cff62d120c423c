#pragma once
// The local time zone as the C library knows it, looked up again only when
// it may have changed.

#include <sys/types.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "seam/FormPlatform.h"

namespace orvitel {

class PosixTimeZone {
 public:
  // The file stands for the system's zone while TZ is not set.
  explicit PosixTimeZone(std::string localtimePath = "/etc/localtime",
                         int64_t checkIntervalMs = 2000);

  // Makes the C library's zone current when TZ has changed or the system's
  // zone file has been replaced; both are looked at no more than once per
  // check interval. True when the zone was loaded again (not on the first
  // call, which loads it).
  bool Refresh();
  // The biases of the zone at `now` and which of them is in effect; the
  // year's part is worked out once per year and zone.
  TimeZoneBiases Biases(time_t now);

 private:
  struct FileIdentity {
    dev_t Device = 0;
    ino_t Inode = 0;
    int64_t Size = -1;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
    bool operator==(const FileIdentity&) const = default;
  };
  FileIdentity LocaltimeIdentity() const;
  // Bias and daylight bias of the year of `now`, whose local time is `local`.
  TimeZoneBiases YearBiases(time_t now, const struct tm& local);

  const std::string FLocaltimePath;
  const int64_t FCheckIntervalMs;
  std::mutex FLock;
  std::atomic<bool> FLoaded{false};
  std::atomic<int64_t> FNextCheckMs{0};  // monotonic
  // Under FLock: what the zone was loaded from.
  std::optional<std::string> FTz;  // the TZ variable
  FileIdentity FFile;
  // The cached biases and the span of the year they hold for.
  bool FHaveBiases = false;
  time_t FYearStart = 0;
  time_t FNextYearStart = 0;
  TimeZoneBiases FBiases;
  // The answer for the last second asked about.
  bool FHaveLast = false;
  time_t FLastAt = 0;
  TimeZoneBiases FLast;
};

// The first whole second after `from` at which the zone's offset from UTC
// differs from the offset at `from`, if there is one within `horizon`
// seconds. Zones change their offset at most twice a year.
std::optional<time_t> NextOffsetChange(time_t from, time_t horizon);

}  // namespace orvitel
