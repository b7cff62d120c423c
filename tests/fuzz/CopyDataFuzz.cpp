// Two forms whose windows are each other's "Kestrovan", wired through their
// fake platforms so that a send is handled by the other form at once, as a
// sent message is. The input is a series of copy-data messages (which form,
// kind, sender, payload) handed to the forms, then both forms tick twice.
// Throughout: sends nest at most three deep (a Say, the other form's answer
// to it, and our answer to that, which the other leaves unanswered while its
// own answer is out), no text sent is longer than an expansion's cap (with
// "Say" and the slot in front), and the two logs grow at most a constant
// times the input. The input chooses the forms' cut, so
// that cut texts come from short inputs rather than 64 KiB expansions.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "../support/FakePlatform.h"
#include "../support/TempDir.h"
#include "Check.h"
#include "app/Orvitel.h"
#include "core/FileSystem.h"
#include "subtitles/LoggedPayload.h"

namespace orvitel::fuzz {
namespace {

using testing::FakePlatform;
using testing::SentCopyData;

constexpr WindowHandle kWindowA = 0x1000;
constexpr WindowHandle kWindowB = 0x2000;
constexpr WindowHandle kStranger = 0x3000;  // a window that takes messages and says nothing
constexpr std::size_t kMaxPayload = 2048;
constexpr int kMaxMessages = 64;
constexpr std::size_t kLongestCap = 4096;
// "Say" and the slot digit in front of an expansion.
constexpr std::size_t kSayPrefix = 4;
// One command's log line: the time, the fixed words, the payload's logged
// form (each byte at most four, "\xNN") and the note of its size.
constexpr std::size_t kLogPerMessage = 4 * kLoggedPayloadLimit + 256;
// Lines that come once per form, whatever the input: a cut expansion.
constexpr std::size_t kLogOnce = 256;

const uintptr_t kKinds[] = {1, 1, 2, 2, 0, 3, std::numeric_limits<uintptr_t>::max()};
const WindowHandle kSenders[] = {kWindowA, kWindowB, kStranger, 0};

// A form with its own platform; the pair is wired together by Route.
struct Side {
  explicit Side(WindowHandle own, WindowHandle other, const std::string& log) {
    platform.OwnWindow = own;
    platform.Zone = {.Bias = -180};
    platform.Windows["Kestrovan"] = other;
    form = std::make_unique<TOrvitel>(platform, platform);
    form->Settings.FLogFile = log;
    form->Settings.FLogLevel = 10;
    form->Settings.FGpsDataDir.clear();  // no day files
    form->Settings.FSendSubtitleToKestrovan = true;
    form->Publishing.FGpsData = std::make_unique<TGpsDataType>();
    form->FComThread = std::make_unique<TComPortThread>(true, "x", 4800, platform);
  }
  FakePlatform platform;
  std::unique_ptr<TOrvitel> form;
};

int64_t FileSizeOf(const std::string& path) {
  const PathInfo info = PathInfoOf(path);
  return info.Kind == PathKind::File ? info.Size : 0;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  using namespace orvitel::fuzz;
  static const testing::TempDir dir;
  const std::string logA = dir.File("a.log"), logB = dir.File("b.log");
  std::remove(logA.c_str());
  std::remove(logB.c_str());

  Side a(kWindowA, kWindowB, logA), b(kWindowB, kWindowA, logB);
  FuzzedDataProvider in(data, size);
  const std::size_t cap = in.ConsumeIntegralInRange<std::size_t>(0, kLongestCap);
  a.form->Publishing.FMaxExpandedText = cap;
  b.form->Publishing.FMaxExpandedText = cap;
  int depth = 0;  // sends in progress, of both forms
  const auto route = [&](const SentCopyData& sent) {
    Require(sent.Kind != 1 || sent.Payload.size() <= kSayPrefix + cap,
            "a sent text within the cap");
    TOrvitel* to = sent.Target == kWindowA   ? a.form.get()
                   : sent.Target == kWindowB ? b.form.get()
                                             : nullptr;
    if (to == nullptr) return;
    // The record may move while the handler sends on.
    const SentCopyData copy = sent;
    ++depth;
    Require(depth <= 3, "sends nest at most three deep");
    to->WMCopyData(copy.Sender, copy.Kind, copy.Payload);
    --depth;
  };
  a.platform.OnSend = route;
  b.platform.OnSend = route;

  if (in.ConsumeBool()) {
    // A fix, so that the placeholders show values.
    const std::string fix = "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C";
    a.form->FComThread->ParseRMC(fix);
    b.form->FComThread->ParseRMC(fix);
  }
  int messages = 0;
  for (; messages < kMaxMessages && in.remaining_bytes() > 0; ++messages) {
    Side& to = in.ConsumeBool() ? a : b;
    const uintptr_t kind = in.PickValueInArray(kKinds);
    const WindowHandle sender = in.PickValueInArray(kSenders);
    const std::string payload = in.ConsumeRandomLengthString(kMaxPayload);
    to.form->WMCopyData(sender, kind, payload);
    Require(depth == 0, "every send has returned");
  }
  for (int tick = 0; tick < 2; ++tick)
    for (Side* side : {&a, &b}) {
      side->platform.Advance(100);
      side->form->Timer2Timer();
    }
  a.platform.OnSend = nullptr;
  b.platform.OnSend = nullptr;

  const std::size_t logged = static_cast<std::size_t>(FileSizeOf(logA) + FileSizeOf(logB));
  Require(logged <= 2 * kLogOnce + kLogPerMessage * static_cast<std::size_t>(messages),
          "the logs grow at most a constant times the input");
  return 0;
}
