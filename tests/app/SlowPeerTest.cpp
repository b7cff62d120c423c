// A capture window that does not answer in time, and a session that ends
// while a text is out: every slot still gets its turn, none is sent more than
// its rule allows, and nothing follows the shutdown steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "CycleFixture.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

using testing::CycleFixture;
using testing::kKestrovanWindow;
using testing::SentCopyData;

constexpr WindowHandle kRequester = 0x3000;

struct SlowPeer : CycleFixture {
  // What each send met: the tick it was made in and whether it timed out.
  struct Send {
    int Tick = 0;
    std::string Payload;
    bool TimedOut = false;
  };
  std::vector<Send> sends;
  int tick = 0;

  // The peer times out on the sends for which this says so.
  void PeerTimesOut(std::function<bool(const Send&)> timesOut) {
    platform.OnSend = [this, timesOut](const SentCopyData& sent) {
      if (sent.Target != kKestrovanWindow) return;
      Send send{tick, sent.Payload, false};
      send.TimedOut = timesOut(send);
      if (send.TimedOut) {
        platform.HungWindows.insert(kKestrovanWindow);
      } else {
        platform.HungWindows.erase(kKestrovanWindow);
      }
      sends.push_back(send);
    };
  }

  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      ++tick;
      Tick();
    }
  }
};

// Eight unchanged texts over 200 ticks (20 s): two re-send windows open, at
// the first tick and about 10 s later, so every slot goes exactly twice, and
// no tick waits for more than one time-out.
TEST_F(SlowPeer, EverySlotGoesOncePerWindowHoweverOftenThePeerTimesOut) {
  struct Row {
    const char* legend;
    std::function<bool(const SlowPeer::Send&)> timesOut;
  };
  const Row rows[] = {
      {"always", [](const Send&) { return true; }},
      {"sometimes", [n = 0](const Send&) mutable { return ++n % 3 == 0; }},
      // Slot 1 goes first in each window.
      {"once per lapse", [](const Send& send) { return send.Payload == "Say1T1"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    platform.Sent.clear();
    platform.HungWindows.clear();
    sends.clear();
    tick = 0;
    MakeForm();
    StartReader();
    for (int slot = 1; slot <= kTextSlots; ++slot)
      form->Settings.FTexts[slot] = "T" + std::to_string(slot);
    PeerTimesOut(row.timesOut);
    Ticks(200);

    std::map<std::string, int> perText;
    std::map<int, int> timeOutsPerTick;
    for (const Send& send : sends) {
      ++perText[send.Payload];
      if (send.TimedOut) ++timeOutsPerTick[send.Tick];
    }
    for (int slot = 1; slot <= kTextSlots; ++slot) {
      const std::string say = "Say" + std::to_string(slot) + "T" + std::to_string(slot);
      EXPECT_EQ(perText[say], 2) << say;
    }
    EXPECT_EQ(sends.size(), 2u * kTextSlots);
    for (const auto& [at, count] : timeOutsPerTick) EXPECT_EQ(count, 1) << "tick " << at;
  }
}

// A text that changes is sent once per change even while the peer times out
// on every send, and it does not keep the other slots from their turn.
TEST_F(SlowPeer, AChangingSlotDoesNotStarveTheOthers) {
  StartReader();
  form->Settings.FTexts[1] = "%Time%";
  for (int slot = 2; slot <= kTextSlots; ++slot)
    form->Settings.FTexts[slot] = "T" + std::to_string(slot);
  PeerTimesOut([](const Send&) { return true; });
  Ticks(50);  // 5 s, one window
  std::map<std::string, int> perText;
  for (const Send& send : sends) ++perText[send.Payload];
  for (const auto& [payload, count] : perText) EXPECT_EQ(count, 1) << payload;
  for (int slot = 2; slot <= kTextSlots; ++slot)
    EXPECT_EQ(perText["Say" + std::to_string(slot) + "T" + std::to_string(slot)], 1) << slot;
  // 13:45:01.350 to 13:45:06.250: each second shown once.
  EXPECT_EQ(perText.size(), (kTextSlots - 1) + 6u);
}

// A peer that takes too long over one text is still busy when the next comes,
// and the system drops that one unseen. The window after makes that slot go
// first, so it is not the one dropped in every window.
TEST_F(SlowPeer, APeerBusyWithOneTextDoesNotDropTheSameSlotInEveryWindow) {
  StartReader();
  for (int slot = 1; slot <= kTextSlots; ++slot)
    form->Settings.FTexts[slot] = "T" + std::to_string(slot);
  // Busy for 150 ms with each Say1: the send of the next tick comes too soon.
  const TDateTime busyFor = 0.15 / 86400;
  TDateTime busyUntil = 0;
  std::vector<std::string> shown;
  platform.OnSend = [&](const SentCopyData& sent) {
    const bool dropped = platform.Clock < busyUntil;
    const bool slow = !dropped && sent.Payload == "Say1T1";
    if (slow) busyUntil = platform.Clock + busyFor;
    if (slow || dropped) {
      platform.HungWindows.insert(kKestrovanWindow);
    } else {
      platform.HungWindows.erase(kKestrovanWindow);
    }
    if (!dropped) shown.push_back(sent.Payload);
  };
  Ticks(310);  // four windows
  EXPECT_GE(std::count(shown.begin(), shown.end(), "Say2T2"), 3) << "all but the first window";
  const std::vector<std::string> says = Says();
  for (int slot = 1; slot <= kTextSlots; ++slot) {
    const std::string say = "Say" + std::to_string(slot) + "T" + std::to_string(slot);
    EXPECT_EQ(std::count(says.begin(), says.end(), say), 4) << say;
  }
}

// The end of the session can arrive while a send waits: the shutdown steps
// run inside it, and the tick sends, logs and writes nothing after them.
TEST_F(SlowPeer, NothingFollowsTheShutdownStepsThatASendLetIn) {
  struct Row {
    const char* legend;
    bool peerTimesOut;
  } rows[] = {{"the send is answered", false}, {"the send times out", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.legend);
    platform.Sent.clear();
    platform.HungWindows.clear();
    MakeForm();
    StartReader();
    for (int slot = 1; slot <= kTextSlots; ++slot)
      form->Settings.FTexts[slot] = "%GpsStatus% " + std::to_string(slot);
    platform.OnSend = [&](const SentCopyData& sent) {
      if (sent.Payload.rfind("Say2", 0) != 0) return;
      if (row.peerTimesOut) platform.HungWindows.insert(kKestrovanWindow);
      form->WMEndSession(true);
      // The peer goes on talking while its message is handled.
      form->WMCopyData(kKestrovanWindow, 2, "QustomText1=late");
    };
    Tick();
    platform.OnSend = nullptr;
    form->WMCopyData(kRequester, 1, "%GpsStatus%");
    const std::vector<std::string> says = Says();
    ASSERT_EQ(says.size(), 2u);
    EXPECT_EQ(says[1].substr(0, 4), "Say2");
    EXPECT_EQ(platform.Sent.size(), 2u) << "no answer after the end";
    const std::vector<std::string> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("---------Finishing----------"), std::string::npos) << lines.back();
    Tick(11000);
    EXPECT_EQ(platform.Sent.size(), 2u);
    EXPECT_EQ(LogLines().size(), lines.size());
  }
}

}  // namespace
}  // namespace orvitel
