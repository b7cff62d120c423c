// The zone as the Linux build keeps it: biases per zone, a change of TZ or a
// replaced zone file seen at the next check, and the moments the offset
// changes, which end the reader's wait.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/posix/PosixTimeZone.h"

namespace orvitel {
namespace {

// Sets TZ for one test and puts the old value back.
class ZoneVariable {
 public:
  ZoneVariable() {
    const char* tz = std::getenv("TZ");
    if (tz) FSaved = tz;
  }
  ~ZoneVariable() {
    if (FSaved) {
      setenv("TZ", FSaved->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  void Set(const char* zone) { setenv("TZ", zone, 1); }

 private:
  std::optional<std::string> FSaved;
};

time_t Utc(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

TEST(PosixTimeZone, BiasesFollowTz) {
  struct Case {
    const char* Zone;
    int32_t Bias;
    int32_t DaylightBias;
  };
  const Case cases[] = {
      {"UTC", 0, 0},
      {"Europe/Moscow", -180, 0},
      {"America/New_York", 300, -60},
      {"Europe/Berlin", -60, -60},
      {"Australia/Adelaide", -570, -60},  // daylight time in January
  };
  ZoneVariable tz;
  PosixTimeZone zone("/etc/localtime", 0);  // looks at TZ on every call
  zone.Refresh();
  const time_t now = time(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Zone);
    tz.Set(c.Zone);
    EXPECT_TRUE(zone.Refresh());
    EXPECT_FALSE(zone.Refresh());
    const TimeZoneBiases biases = zone.Biases(now);
    EXPECT_EQ(biases.Bias, c.Bias);
    EXPECT_EQ(biases.DaylightBias, c.DaylightBias);
  }
}

TEST(PosixTimeZone, ReplacedZoneFileIsSeenAtTheNextCheck) {
  const auto dir = std::filesystem::temp_directory_path() / "orvitel-zone-test";
  std::filesystem::create_directories(dir);
  const auto file = dir / "localtime";
  std::ofstream(file) << "one";
  ZoneVariable tz;
  unsetenv("TZ");
  PosixTimeZone zone(file.string(), 0);
  EXPECT_FALSE(zone.Refresh());  // the first load
  EXPECT_FALSE(zone.Refresh());
  const auto replacement = dir / "localtime.new";
  std::ofstream(replacement) << "other zone";
  std::filesystem::rename(replacement, file);
  EXPECT_TRUE(zone.Refresh());
  EXPECT_FALSE(zone.Refresh());
  std::filesystem::remove_all(dir);
}

TEST(PosixTimeZone, NextOffsetChangeFindsTheExactSecond) {
  struct Case {
    const char* Zone;
    time_t From;
    std::optional<time_t> Change;
  };
  const time_t day = 24 * 3600;
  const Case cases[] = {
      // Berlin: daylight time from 01:00 UTC on the last Sunday of March
      // until 01:00 UTC on the last Sunday of October.
      {"Europe/Berlin", Utc(2026, 3, 28, 1, 0, 0), Utc(2026, 3, 29, 1, 0, 0)},
      {"Europe/Berlin", Utc(2026, 3, 29, 0, 59, 59), Utc(2026, 3, 29, 1, 0, 0)},
      {"Europe/Berlin", Utc(2026, 10, 25, 0, 30, 0), Utc(2026, 10, 25, 1, 0, 0)},
      {"Europe/Berlin", Utc(2026, 3, 29, 1, 0, 0), std::nullopt},
      {"Europe/Berlin", Utc(2026, 3, 28, 0, 59, 59), std::nullopt},  // a day and a second before
      {"Europe/Moscow", Utc(2026, 3, 28, 1, 0, 0), std::nullopt},
      {"UTC", Utc(2026, 3, 28, 1, 0, 0), std::nullopt},
  };
  ZoneVariable tz;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Zone) + " " + std::to_string(c.From));
    tz.Set(c.Zone);
    tzset();
    EXPECT_EQ(NextOffsetChange(c.From, day), c.Change);
  }
}

}  // namespace
}  // namespace orvitel
