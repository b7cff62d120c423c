#include <limits>
#include <string>

#include "app/Orvitel.h"
#include "clock/ClockOffset.h"
#include "subtitles/PublishingRules.h"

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

  // One copy of the sample: its values and its position come from the same
  // sentence. The live record always knows the position, for %Latitude% and
  // %Longitude%; the track files get it only when asked (AppendRecord).
  GpsSample sample;
  const bool fresh = FComThread->GetData(sample);
  sample.Speed = RoundSpeedToTenth(sample.Speed);
  FillRecord(now, sample, zone.Bias);

  if (fresh) {
    Clock.FClockOffset = MeasureClockOffset(zoneOffset, sample.GpsTime, now);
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

  PublishTexts(now);
}

// Each slot goes when its text changes, and unchanged once in each re-send
// window. A send that timed out has either reached a slow peer, which still
// shows it, or was dropped unseen because the peer was still busy with an
// earlier one; either way it counts as sent, so that nothing piles up. The
// tick ends there, so that it waits for one time-out at most, and the next
// tick goes on with the slot after it. A window that met a time-out makes the
// next one begin after its first: a peer that is slow with one text must not
// drop the same next one in every window.
void TOrvitel::PublishTexts(TDateTime now) {
  PublishingState& state = Publishing;
  if (ResendWindowLapsed(now, state.FLastResendTime)) {
    state.FLastResendTime = now;
    state.FResendDue.fill(true);
    state.FFirstSlot = state.FNextWindowFirstSlot != 0 ? state.FNextWindowFirstSlot : 1;
    state.FNextWindowFirstSlot = 0;
  }
  const int first = state.FFirstSlot;
  state.FFirstSlot = 1;
  for (int step = 0; step < kTextSlots; ++step) {
    const int slot = (first - 1 + step) % kTextSlots + 1;
    // Taken anew for each slot: a send may end the form meanwhile.
    const TGpsDataType* record = state.FGpsData.get();
    // Between fixes a slot's inputs rarely change: its last text is reused.
    const std::string& text = Settings.FTexts[slot];
    ExpansionMemo& memo = state.FExpansions[slot];
    const CustomTextRevisions& revisions = state.FCustomTextRevisions;
    const std::string* made = memo.Find(record, text, now, Settings.FMinSpeed, revisions);
    if (made == nullptr) {
      ExpandedText fresh = ExpandTemplate(record, text, now);
      made = &memo.Remember(record, text, now, Settings.FMinSpeed, revisions, fresh.Used,
                            std::move(fresh.Text));
    }
    if (*made == state.FSentTexts[slot] && !state.FResendDue[slot]) continue;
    state.FResendDue[slot] = false;
    std::string expanded = *made;
    bool answered = true;
    if (!expanded.empty() && Settings.FSendSubtitleToKestrovan)
      answered = SendText(FPlatform.FindWindowByTitle(kKestrovanTitle), SayMessage(slot, expanded));
    // The session may have ended while the send waited: nothing follows the
    // shutdown steps.
    if (Lifecycle.FDestroyed) return;
    state.FSentTexts[slot] = std::move(expanded);
    if (!answered) {
      const int next = slot % kTextSlots + 1;
      state.FFirstSlot = next;
      if (state.FNextWindowFirstSlot == 0) state.FNextWindowFirstSlot = next;
      return;
    }
  }
}

}  // namespace orvitel
