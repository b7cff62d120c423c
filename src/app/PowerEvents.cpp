#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "core/Cp1251.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr uintptr_t kPowerQuerySuspend = 0;  // PBT_APMQUERYSUSPEND
constexpr int32_t kClockLogLevel = 5;

}  // namespace

// While clock sync is on, every power event is journaled, and a suspend
// request sets the clock from the latest GPS measurement when enough of them
// came in; either way the measurement then starts afresh.
void TOrvitel::WMPowerBroadcast(uintptr_t event) {
  if (!Settings.FSyncTimeDate) return;
  Captions.ListBox1.push_back(DateTimeToStr(FPlatform.Now(), FRegional) + " " +
                              IntToStr(static_cast<intptr_t>(event)));
  if (event != kPowerQuerySuspend) return;
  if (Clock.FOffsetSamples > kMinSamplesForClockCorrection) {
    WriteLog(ClockCorrectionLogText(Clock.FClockOffset, FRegional), kClockLogLevel);
    SetClock(FPlatform.Now() + Clock.FClockOffset);
    WriteLog(Cp1251("После корректировки времени"), kClockLogLevel);
  }
  Clock.FClockOffset = 0;
  Clock.FOffsetSamples = 0;
}

bool TOrvitel::SetClock(TDateTime localTime) {
  const TimeZoneBiases zone = FPlatform.GetTimeZoneBiases();
  const auto utc = LocalTimeToUtcFields(localTime, zone.Bias, zone.DaylightBias);
  if (!utc) return false;  // no calendar date to give the system
  SystemTimeFields fields;
  fields.wYear = static_cast<uint16_t>(utc->Year);
  fields.wMonth = static_cast<uint16_t>(utc->Month);
  fields.wDayOfWeek = 0;
  fields.wDay = static_cast<uint16_t>(utc->Day);
  fields.wHour = static_cast<uint16_t>(utc->Hour);
  fields.wMinute = static_cast<uint16_t>(utc->Minute);
  fields.wSecond = static_cast<uint16_t>(utc->Second);
  fields.wMilliseconds = 0;
  return FPlatform.SetSystemTime(fields);
}

}  // namespace orvitel
