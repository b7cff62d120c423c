#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "clock/ClockTarget.h"
#include "core/Cp1251.h"
#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr uintptr_t kPowerQuerySuspend = 0;  // PBT_APMQUERYSUSPEND, before Vista
constexpr uintptr_t kPowerSuspend = 4;       // PBT_APMSUSPEND, all that Vista and later send

}  // namespace

// While clock sync is on, every power event is journaled, and a suspend
// request or notice sets the clock from the latest GPS measurement when enough
// of them came in and the date it gives can be true; either way the
// measurement then starts afresh. A system that sends both corrects at the
// first, and the second finds too few samples.
void TOrvitel::WMPowerBroadcast(uintptr_t event) {
  if (!Settings.FSyncTimeDate) return;
  Captions.ListBox1.push_back(DateTimeToStr(FPlatform.Now(), FRegional) + " " +
                              IntToStr(static_cast<intptr_t>(event)));
  if (event != kPowerQuerySuspend && event != kPowerSuspend) return;
  if (Clock.FOffsetSamples > kMinSamplesForClockCorrection) {
    const TDateTime target = FPlatform.Now() + Clock.FClockOffset;
    const ClockTarget check = CheckClockTarget(target, FBuildDate);
    if (check == ClockTarget::Plausible) {
      WriteLog(ClockCorrectionLogText(Clock.FClockOffset, FRegional), kLogReports);
      SetClock(target);
      WriteLog(Cp1251("После корректировки времени"), kLogReports);
    } else {
      WriteLog(ClockRefusalLogText(check, target, FBuildDate, FRegional), kLogErrors);
    }
  }
  Clock.FClockOffset = 0;
  Clock.FOffsetSamples = 0;
}

bool TOrvitel::SetClock(TDateTime localTime) {
  const auto utc = LocalTimeToUtcFields(localTime, FPlatform.GetTimeZoneBiases().BiasInEffect());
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
