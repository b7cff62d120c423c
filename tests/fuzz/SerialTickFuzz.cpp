// Serial bytes through the reader's loop, its framing and RMC parser, into
// the form's publishing and status ticks, all on the fake platform. The input
// is a talker choice, then pieces: a control byte (how many bytes follow, how
// far the clock moves, whether the next read fails) and the bytes the port
// delivers. After every piece: no exception has left a tick, the framing
// buffer is within its bound, the status is one of the six, and every text
// sent is within the expansion's cap.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../support/FakePlatform.h"
#include "Check.h"
#include "app/Orvitel.h"
#include "gps/NmeaFraming.h"
#include "subtitles/ExpandTemplate.h"

namespace orvitel::fuzz {
namespace {

using testing::FakePlatform;
using testing::SentCopyData;

constexpr char kPort[] = "/dev/ttyFUZZ";
constexpr WindowHandle kKestrovan = 0x2000;
// A CR LF pair kept at the front, a candidate line of the longest pending
// length and the byte that tells it is too long.
constexpr std::size_t kLongestBuffer = kMaxPendingLine + 3;
// "Say" and the slot digit in front of an expansion.
constexpr std::size_t kSayPrefix = 4;
// How far the clock moves after a piece: none, a tick, past the silence
// rule, and back by a second (a clock set back).
constexpr int32_t kAdvanceMs[] = {0, 100, 2500, -1000};

std::vector<std::string> TalkersOf(uint8_t choice) {
  switch (choice % 4) {
    case 1:
      return {"GN", "GP"};
    case 2:
      return {"GN"};
    case 3:
      return {};
    default:
      return {"GP"};
  }
}

bool IsStatus(int32_t status) { return status >= gsStarting && status <= gsBadData; }

void CheckSends(FakePlatform& platform) {
  for (const SentCopyData& sent : platform.Sent)
    Require(sent.Payload.size() <= kSayPrefix + kMaxExpandedText, "a sent text within the cap");
  platform.Sent.clear();
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  using namespace orvitel::fuzz;
  if (size == 0) return 0;
  FakePlatform platform;
  platform.Zone = {.Bias = -180};
  platform.Windows["Kestrovan"] = kKestrovan;
  const std::shared_ptr<testing::ScriptedSerialPort::Shared> port = platform.AddPort(kPort);

  TOrvitel form(platform, platform);
  form.Settings.FLogLevel = 0;        // nothing is written
  form.Settings.FGpsDataDir.clear();  // no day files
  form.Settings.FSendSubtitleToKestrovan = true;
  form.Settings.FTexts[1] = "%GpsStatus% %Speed% %tSpeed% %Heading%";
  form.Settings.FTexts[2] = "%GPSDate% %GPSTime%";
  form.Settings.FTexts[3] = "%Latitude% %Longitude%";
  form.Publishing.FGpsData = std::make_unique<TGpsDataType>();
  form.FComThread =
      std::make_unique<TComPortThread>(true, kPort, 4800, platform, RmcTalkers(TalkersOf(data[0])));
  TComPortThread& reader = *form.FComThread;
  reader.BeginExecute();

  std::size_t at = 1;
  while (at < size) {
    const uint8_t control = data[at++];
    // 63 bytes also make the read fail once, before it takes any.
    const bool failRead = control % 64 == 63;
    const std::size_t length = std::min<std::size_t>(control % 64, size - at);
    const int32_t advance = kAdvanceMs[control / 64];
    platform.Feed(kPort, std::string(reinterpret_cast<const char*>(data) + at, length));
    at += length;
    {
      std::lock_guard<std::mutex> guard(port->Lock);
      port->ThrowOnNextRead = failRead;
    }
    reader.ExecuteStep();
    Require(reader.LoopBuffer().size() <= kLongestBuffer, "the framing buffer stays bounded");
    Require(IsStatus(reader.FStatus.load()), "the reader's status is one of the six");
    if (advance < 0) {
      std::lock_guard<std::recursive_mutex> guard(platform.Lock);
      platform.Clock += advance * kOneMillisecond;
    } else {
      platform.Advance(static_cast<uint32_t>(advance));
    }
    try {
      form.Timer2Timer();
      form.Timer1Timer();
    } catch (...) {
      Fail("an exception left a tick");
    }
    Require(IsStatus(form.Publishing.FGpsData->Sample.Status),
            "the record's status is one of the six");
    CheckSends(platform);
  }
  return 0;
}
