#include <limits>
#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "subtitles/PublishingRules.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

constexpr int32_t kTrayImageNoFix = 0;
constexpr int32_t kTrayImageFixOk = 1;
constexpr char kTrayTipFixOk[] = "Gps works ok";

}  // namespace

// One sample of the fix per tick: the live record, the clock offset, the tray
// icon, about one track record a second, and the texts for Kestrovan. Each
// send waits for Kestrovan, and a command it sends meanwhile may change a
// template or a custom text: the later slots of this tick already see it.
void TOrvitel::Timer2Timer() {
  const TimeZoneBiases zone = FPlatform.GetTimeZoneBiases();
  const long double zoneOffset = ZoneOffsetDays(zone.BiasInEffect());
  const TDateTime now = FPlatform.Now();
  if (!FComThread) return;

  long double speed = 0;
  long double course = 0;
  TDateTime gpsTime = 0;
  const bool fresh = FComThread->GetData(speed, course, gpsTime);
  const long double roundedSpeed = RoundSpeedToTenth(speed);
  FillRecord(now, FComThread->FStatus.load(), gpsTime, static_cast<double>(roundedSpeed), course,
             zone.Bias);
  // The live record always knows the position, for %Latitude% and
  // %Longitude%; the track files get it only when asked (AppendRecord).
  if (Publishing.FGpsData) {
    const std::optional<GeoPosition> where = FComThread->Position();
    if (!where || !SetRecordPosition(*Publishing.FGpsData, where->Latitude, where->Longitude))
      ClearRecordPosition(*Publishing.FGpsData);
  }

  if (fresh) {
    Clock.FClockOffset = MeasureClockOffset(zoneOffset, gpsTime, now);
    // Saturates: the count only has to tell whether enough samples came in,
    // and years of uptime must not stop the cycle.
    if (Clock.FOffsetSamples < std::numeric_limits<int32_t>::max()) ++Clock.FOffsetSamples;
    Captions.Label4 = ClockOffsetCaption(Clock.FClockOffset, Clock.FOffsetSamples, FRegional);
    UpdateTrayIcon(kTrayImageFixOk, kTrayTipFixOk);
  } else {
    UpdateTrayIcon(kTrayImageNoFix, "");
  }

  if (fresh && RecordIntervalPassed(now, Publishing.FLastRecordTime)) {
    AppendRecord(*Publishing.FGpsData, now);
    Publishing.FLastRecordTime = now;
  }

  const bool windowLapsed = ResendWindowLapsed(now, Publishing.FLastResendTime);
  for (int slot = 1; slot <= kTextSlots; ++slot) {
    // Taken anew for each slot: a send may end the form meanwhile.
    const TGpsDataType* record = Publishing.FGpsData.get();
    // Between fixes a slot's inputs rarely change: its last text is reused.
    const std::string& text = Settings.FTexts[slot];
    ExpansionMemo& memo = Publishing.FExpansions[slot];
    const std::string* made = memo.Find(record, text, now, Settings.FMinSpeed);
    if (made == nullptr) {
      bool usedNow = false;
      std::string newText = ExpandTemplate(record, text, now, &usedNow);
      made = &memo.Remember(record, text, now, Settings.FMinSpeed, usedNow, std::move(newText));
    }
    if (*made == Publishing.FSentTexts[slot] && !windowLapsed) continue;
    std::string expanded = *made;
    if (!expanded.empty() && Settings.FSendSubtitleToKestrovan) {
      // A peer that did not take this one in time gets the rest next tick.
      if (!SendText(FPlatform.FindWindowByTitle(kKestrovanTitle), SayMessage(slot, expanded))) {
        Publishing.FSentTexts[slot] = std::move(expanded);
        return;  // the lapse, if any, is still due
      }
    }
    Publishing.FSentTexts[slot] = std::move(expanded);
  }
  if (windowLapsed) Publishing.FLastResendTime = now;
}

}  // namespace orvitel
