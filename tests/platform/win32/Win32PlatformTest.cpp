// The Windows seam's own parts: the time zone in effect now, and the mutex
// that keeps a second ordinary instance out.

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "platform/win32/InstanceName.h"
#include "platform/win32/Win32Platform.h"

namespace orvitel {
namespace {

int64_t Minutes(const SYSTEMTIME& time) {
  FILETIME file{};
  SystemTimeToFileTime(&time, &file);
  ULARGE_INTEGER value{};
  value.LowPart = file.dwLowDateTime;
  value.HighPart = file.dwHighDateTime;
  return static_cast<int64_t>(value.QuadPart / 600000000ULL);  // 100 ns units
}

TEST(Win32Platform, TheBiasInEffectIsWhatSeparatesTheClockFromUtc) {
  Win32Platform platform;
  SYSTEMTIME utc{};
  SYSTEMTIME local{};
  GetSystemTime(&utc);
  GetLocalTime(&local);
  const int64_t difference = Minutes(utc) - Minutes(local);
  // A minute boundary between the two reads moves the difference by one.
  EXPECT_NEAR(static_cast<double>(platform.GetTimeZoneBiases().BiasInEffect()),
              static_cast<double>(difference), 1.0);
}

TEST(Win32Platform, OneOrdinaryInstancePerSettingsFileHoweverItIsSpelled) {
  char directory[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, directory);
  const std::string settings = std::string(directory) + "OrvitelInstanceTest\\GpsSettings.ini";
  auto first = std::make_unique<Win32Platform>();
  EXPECT_TRUE(first->ClaimInstance(settings));
  EXPECT_TRUE(first->ClaimInstance(settings));  // asking again keeps it
  for (const std::string& spelling :
       {settings, std::string(directory) + "ORVITELINSTANCETEST\\gpssettings.INI",
        std::string(directory) + "OrvitelInstanceTest\\.\\sub\\..\\GpsSettings.ini",
        std::string(directory) + "OrvitelInstanceTest/GpsSettings.ini"}) {
    Win32Platform second;
    EXPECT_FALSE(second.ClaimInstance(spelling)) << spelling;
  }
  Win32Platform elsewhere;
  EXPECT_TRUE(elsewhere.ClaimInstance(std::string(directory) + "OrvitelInstanceTest\\Other.ini"));
  first.reset();  // the first instance ends
  Win32Platform next;
  EXPECT_TRUE(next.ClaimInstance(settings));
}

TEST(Win32Platform, InstanceNamesAreValidObjectNamesOfBoundedLength) {
  const std::string longFolder(300, 'a');
  const std::string names[] = {
      InstanceMutexName("C:\\Orvitel\\GpsSettings.ini"),
      InstanceMutexName("C:\\" + longFolder + "\\x\\GpsSettings.ini"),
      InstanceMutexName("C:\\" + longFolder + "\\y\\GpsSettings.ini"),
      InstanceMutexName("D:\\" + longFolder + "\\x\\GpsSettings.ini"),
  };
  for (const std::string& name : names) {
    EXPECT_EQ(name.rfind("Local\\", 0), 0u) << name;
    // The namespace's is the only backslash an object name may hold.
    EXPECT_EQ(name.find('\\', 6), std::string::npos) << name;
    EXPECT_LE(name.size(), static_cast<size_t>(MAX_PATH)) << name;
  }
  EXPECT_EQ(names[0], "Local\\Orvitel:C:/ORVITEL/GPSSETTINGS.INI");
  // Long paths that differ only far from their end still differ.
  EXPECT_NE(names[1], names[2]);
  EXPECT_NE(names[1], names[3]);
}

}  // namespace
}  // namespace orvitel
