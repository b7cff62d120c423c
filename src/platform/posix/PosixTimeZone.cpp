// Every mktime and a plain tzset read the zone's source again, and a lookup
// of /etc/localtime costs a system call; the program's 100 ms ticks asked
// for the zone several times each. glibc's localtime_r keeps using the zone
// loaded last, so the zone is loaded again here only when it may have
// changed, and the biases, which depend on the year only, are kept until the
// year or the zone changes.

#include "platform/posix/PosixTimeZone.h"

#include <sys/stat.h>

#include <cstdlib>

namespace orvitel {
namespace {

// Short enough that no two offset changes of a real zone fall into one.
constexpr time_t kSearchStep = 6 * 3600;

// The coarse clock is enough for a look every few seconds, and cheaper.
int64_t MonotonicMs() {
  struct timespec ts {};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Offset east of UTC in seconds at the given moment.
long OffsetAt(time_t moment) {
  struct tm local {};
  localtime_r(&moment, &local);
  return local.tm_gmtoff;
}

std::optional<std::string> TzVariable() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return std::nullopt;
  return std::string(tz);
}

bool SameTz(const std::optional<std::string>& loaded) {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr || !loaded) return tz == nullptr && !loaded;
  return *loaded == tz;
}

}  // namespace

PosixTimeZone::PosixTimeZone(std::string localtimePath, int64_t checkIntervalMs)
    : FLocaltimePath(std::move(localtimePath)), FCheckIntervalMs(checkIntervalMs) {}

PosixTimeZone::FileIdentity PosixTimeZone::LocaltimeIdentity() const {
  struct stat st {};
  FileIdentity id;
  if (stat(FLocaltimePath.c_str(), &st) != 0) return id;
  id.Device = st.st_dev;
  id.Inode = st.st_ino;
  id.Size = st.st_size;
  id.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.ChangedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
}

bool PosixTimeZone::Refresh() {
  // Between checks a call costs a look at the monotonic clock, without the lock.
  const int64_t now = MonotonicMs();
  if (FLoaded.load(std::memory_order_acquire) &&
      now - FNextCheckMs.load(std::memory_order_relaxed) < 0)
    return false;
  std::lock_guard<std::mutex> guard(FLock);
  if (FLoaded.load(std::memory_order_relaxed) &&
      now - FNextCheckMs.load(std::memory_order_relaxed) < 0)
    return false;  // another thread has just looked
  FNextCheckMs.store(now + FCheckIntervalMs, std::memory_order_relaxed);
  const bool first = !FLoaded.load(std::memory_order_relaxed);
  if (!first && SameTz(FTz) && LocaltimeIdentity() == FFile) return false;
  FTz = TzVariable();
  FFile = LocaltimeIdentity();
  tzset();
  FHaveBiases = false;
  FHaveLast = false;
  FLoaded.store(true, std::memory_order_release);
  return !first;
}

// The standard offset is the smaller of January's and July's; the daylight
// bias is how much more the other one is (0 in a zone without daylight time).
// The bias of the time in effect is made to give exactly this moment's
// offset, so that a zone that changed its offset within the year is right
// too.
TimeZoneBiases PosixTimeZone::Biases(time_t now) {
  {
    // Both timers of a tick ask within the same second; offsets change on
    // whole seconds only.
    std::lock_guard<std::mutex> guard(FLock);
    if (FHaveLast && FLastAt == now) return FLast;
  }
  struct tm local {};
  localtime_r(&now, &local);  // the zone loaded last; no look at the disk
  TimeZoneBiases biases = YearBiases(now, local);
  const int32_t nowBias = static_cast<int32_t>(-local.tm_gmtoff / 60);
  if (local.tm_isdst > 0) {
    biases.InEffect = ZoneTime::Daylight;
    biases.DaylightBias = nowBias - biases.Bias;
  } else if (biases.DaylightBias == 0) {
    biases.Bias = nowBias;
  } else {
    biases.InEffect = ZoneTime::Standard;
    biases.StandardBias = nowBias - biases.Bias;
  }
  std::lock_guard<std::mutex> guard(FLock);
  FLast = biases;
  FLastAt = now;
  FHaveLast = FHaveBiases;  // not for a moment outside the year's span
  return biases;
}

TimeZoneBiases PosixTimeZone::YearBiases(time_t now, const struct tm& local) {
  std::lock_guard<std::mutex> guard(FLock);
  if (FHaveBiases && now >= FYearStart && now < FNextYearStart) return FBiases;
  struct tm probe {};
  probe.tm_year = local.tm_year;
  probe.tm_mday = 1;
  probe.tm_hour = 12;
  probe.tm_isdst = -1;
  probe.tm_mon = 0;
  struct tm january = probe;
  struct tm july = probe;
  july.tm_mon = 6;
  const long jan = OffsetAt(mktime(&january));
  const long jul = OffsetAt(mktime(&july));
  const long standard = jan < jul ? jan : jul;
  const long daylight = jan < jul ? jul : jan;
  FBiases.Bias = static_cast<int32_t>(-standard / 60);
  FBiases.DaylightBias = static_cast<int32_t>(-(daylight - standard) / 60);

  struct tm yearStart = probe;
  yearStart.tm_hour = 0;
  struct tm nextYearStart = yearStart;
  ++nextYearStart.tm_year;
  FYearStart = mktime(&yearStart);
  FNextYearStart = mktime(&nextYearStart);
  // Outside the span (a year the C library cannot place): worked out each time.
  FHaveBiases = now >= FYearStart && now < FNextYearStart;
  return FBiases;
}

std::optional<time_t> NextOffsetChange(time_t from, time_t horizon) {
  const long offset = OffsetAt(from);
  for (time_t low = from; low - from < horizon; low += kSearchStep) {
    time_t high = low + kSearchStep;
    if (high - from > horizon) high = from + horizon;
    if (OffsetAt(high) == offset) continue;
    // The offset at `low` is the old one and at `high` the new one.
    while (high - low > 1) {
      const time_t middle = low + (high - low) / 2;
      if (OffsetAt(middle) == offset) {
        low = middle;
      } else {
        high = middle;
      }
    }
    return high;
  }
  return std::nullopt;
}

}  // namespace orvitel
