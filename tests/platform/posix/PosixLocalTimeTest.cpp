// Local time from a cached offset must be what localtime_r says, second for
// second, also at and around the zones' offset changes, for zones that change
// by an hour, by half an hour or not at all, and for a zone that counts leap
// seconds, where the C library is asked every time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/posix/PosixLocalTime.h"
#include "platform/posix/PosixTimeZone.h"

namespace orvitel {
namespace {

::testing::AssertionResult SameAsLibrary(const struct tm& ours, time_t moment) {
  struct tm library {};
  localtime_r(&moment, &library);
  // The offset is compared along with the clock fields because, when clocks go back, two moments
  // can show the same time and differ only in offset.
  if (ours.tm_year == library.tm_year && ours.tm_mon == library.tm_mon &&
      ours.tm_mday == library.tm_mday && ours.tm_hour == library.tm_hour &&
      ours.tm_min == library.tm_min && ours.tm_sec == library.tm_sec &&
      ours.tm_gmtoff == library.tm_gmtoff)
    return ::testing::AssertionSuccess();
  char text[64];
  strftime(text, sizeof text, "%F %T", &library);
  return ::testing::AssertionFailure()
         << "at " << moment << " the library says " << text << " (" << library.tm_gmtoff
         << " s), ours " << ours.tm_year + 1900 << "-" << ours.tm_mon + 1 << "-" << ours.tm_mday
         << " " << ours.tm_hour << ":" << ours.tm_min << ":" << ours.tm_sec;
}

// Remembers TZ once, before the first Set, and restores it on destruction, so a failed ASSERT that
// leaves the test early still puts the zone back.
class ZoneVariable {
 public:
  ZoneVariable() {
    // The text is copied because setenv may invalidate the pointer. An empty optional means TZ was
    // not set, which differs from TZ set to an empty string.
    if (const char* tz = std::getenv("TZ")) FSaved = tz;
  }
  ~ZoneVariable() {
    if (FSaved) {
      setenv("TZ", FSaved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void Set(const char* zone) {
    setenv("TZ", zone, 1);
    // localtime_r need not notice a changed TZ by itself; tzset makes the library load the new
    // zone.
    tzset();
  }

 private:
  std::optional<std::string> FSaved;
};

TEST(PosixLocalTime, AgreesWithTheLibraryThroughAYearAndAtEveryOffsetChange) {
  const char* zones[] = {"UTC",           "Europe/Berlin",       "America/New_York",
                         "Asia/Kolkata",  "Australia/Lord_Howe", "America/St_Johns",
                         "Europe/Moscow", "right/Europe/Berlin"};
  const time_t start = 1767225600;  // 2026-01-01 00:00:00 UTC
  const time_t year = 366 * 86400;
  ZoneVariable tz;
  for (const char* zone : zones) {
    SCOPED_TRACE(zone);
    tz.Set(zone);
    // Made after the zone is set and anew for each zone, so no offset is carried over from the
    // previous one.
    PosixLocalTime local;
    std::vector<time_t> changes;
    // The step is an hour and 37 seconds, so the samples move through the minutes and seconds
    // instead of landing on the same ones. The search below uses the same length to leave no gap
    // between samples.
    for (time_t t = start; t < start + year; t += 3637) {
      ASSERT_TRUE(SameAsLibrary(local.At(t), t));
      if (auto change = NextOffsetChange(t, 3637); change) changes.push_back(*change);
    }
    for (time_t change : changes) {
      // The seconds around a change are walked forwards and then backwards, so the cached offset
      // has to be replaced when the change is crossed from either side.
      for (time_t t = change - 3; t <= change + 3; ++t) ASSERT_TRUE(SameAsLibrary(local.At(t), t));
      for (time_t t = change + 3; t >= change - 3; --t) ASSERT_TRUE(SameAsLibrary(local.At(t), t));
    }
    // Going back in time and jumping far ahead.
    for (time_t t : {start + year, start, start - 40 * year, start + 30 * year, start})
      ASSERT_TRUE(SameAsLibrary(local.At(t), t));
  }
}

TEST(PosixLocalTime, ForgetsTheOffsetWhenTheZoneIsLoadedAgain) {
  ZoneVariable tz;
  tz.Set("Europe/Moscow");
  PosixLocalTime local;
  const time_t moment = 1781000000;
  ASSERT_TRUE(SameAsLibrary(local.At(moment), moment));
  tz.Set("America/New_York");
  local.Forget();
  // One second later, a Moscow offset still in the cache would put the clock seven hours ahead of
  // New York's summer time.
  EXPECT_TRUE(SameAsLibrary(local.At(moment + 1), moment + 1));
}

TEST(CivilTime, AgreesWithGmtime) {
  // The fixed seed gives the same moments in each run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_int_distribution<long long> seconds(-2208988800LL, 7258118400LL);  // 1900..2200
  // Edges by hand: -1 is 1969-12-31 23:59:59, where division must round down; 951782400 and
  // 951868800 start 29 February and 1 March 2000; 4107542399 is the last second of 28 February
  // 2100, a year without a leap day.
  std::vector<long long> moments = {0, -1, 86399, 86400, 951782400, 951868800, 4107542399};
  for (int i = 0; i < 20000; ++i) moments.push_back(seconds(random));
  for (long long s : moments) {
    const time_t moment = static_cast<time_t>(s);
    struct tm expected {};
    gmtime_r(&moment, &expected);
    const struct tm ours = CivilTime(s);
    ASSERT_EQ(ours.tm_year, expected.tm_year) << s;
    ASSERT_EQ(ours.tm_mon, expected.tm_mon) << s;
    ASSERT_EQ(ours.tm_mday, expected.tm_mday) << s;
    ASSERT_EQ(ours.tm_hour, expected.tm_hour) << s;
    ASSERT_EQ(ours.tm_min, expected.tm_min) << s;
    ASSERT_EQ(ours.tm_sec, expected.tm_sec) << s;
  }
}

}  // namespace
}  // namespace orvitel
