// The Linux seam's own parts: the time zone in effect now, and the lock that
// keeps a second ordinary instance out.

#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/posix/PosixPlatform.h"

namespace orvitel {
namespace {

// Runs with TZ set to the zone, then puts the old value back.
class ZoneScope {
 public:
  explicit ZoneScope(const char* zone) {
    const char* old = std::getenv("TZ");
    FHad = old != nullptr;
    if (FHad) FOld = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneScope() {
    if (FHad)
      setenv("TZ", FOld.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  bool FHad = false;
  std::string FOld;
};

TEST(PosixPlatform, TheBiasInEffectIsThisMomentsOffset) {
  struct Row {
    const char* zone;
    int32_t bias;
    int32_t daylightBias;
  } rows[] = {
      {"Europe/Berlin", -60, -60},
      {"America/New_York", 300, -60},
      {"Asia/Tokyo", -540, 0},  // no daylight time: the answer is Unknown
      {"UTC", 0, 0},
  };
  for (const Row& row : rows) {
    ZoneScope scope(row.zone);
    // A platform looks at TZ every few seconds; a new one looks at once.
    PosixPlatform platform({"orvitel"});
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    const TimeZoneBiases zone = platform.GetTimeZoneBiases();
    EXPECT_EQ(zone.BiasInEffect(), -local.tm_gmtoff / 60) << row.zone;
    EXPECT_EQ(zone.Bias, row.bias) << row.zone;
    if (row.daylightBias == 0) {
      EXPECT_EQ(zone.InEffect, ZoneTime::Unknown) << row.zone;
    } else {
      EXPECT_EQ(zone.DaylightBias, row.daylightBias) << row.zone;
      EXPECT_EQ(zone.InEffect, local.tm_isdst > 0 ? ZoneTime::Daylight : ZoneTime::Standard)
          << row.zone;
    }
  }
}

TEST(PosixPlatform, OneOrdinaryInstancePerSettingsFile) {
  testing::TempDir dir;
  const std::string settings = dir.File("GpsSettings.ini");
  auto first = std::make_unique<PosixPlatform>(std::vector<std::string>{"orvitel"});
  PosixPlatform second({"orvitel"});
  PosixPlatform elsewhere({"orvitel"});
  EXPECT_TRUE(first->ClaimInstance(settings));
  EXPECT_TRUE(first->ClaimInstance(settings));  // asking again keeps it
  EXPECT_FALSE(second.ClaimInstance(settings));
  EXPECT_TRUE(elsewhere.ClaimInstance(dir.File("Other.ini")));
  first.reset();  // the first instance ends
  EXPECT_TRUE(second.ClaimInstance(settings));
  // A folder where no lock file can be made does not stop the program.
  PosixPlatform unlocked({"orvitel"});
  EXPECT_TRUE(unlocked.ClaimInstance(dir.File("missing/GpsSettings.ini")));
}

}  // namespace
}  // namespace orvitel
