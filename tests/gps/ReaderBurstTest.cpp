// Bytes reach the reader in bursts of any size, and one read takes all that
// is waiting: the result must be that of bytes arriving one per pass. Each
// capture is fed in bursts of every size from 1 to beyond a read's chunk and
// beyond the whole capture; after every burst the sentences parsed, dropped
// and broken, the status and the fix must be those the byte-by-byte run had
// at the same point of the stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FramingTrace.h"
#include "ReaderFixture.h"
#include "ReferenceFramer.h"

namespace orvitel::testing {
namespace {

// What the reader had made of the stream up to some byte.
struct Seen {
  std::size_t Parsed = 0;
  std::size_t Extras = 0;
  std::size_t Dropped = 0;
  std::size_t Broken = 0;
  int32_t Status = gsStarting;
  RmcFix Fix;
  bool operator==(const Seen&) const = default;
};

class LoopOverScriptedPort {
 public:
  LoopOverScriptedPort() {
    Reader.SetObserver(&Observer);
    Port = Platform.AddPort(kPort);
    Reader.BeginExecute();
    Reader.ExecuteStep();  // opens the port
  }
  // Passes until the port has nothing left.
  void Deliver(const std::string& bytes) {
    Platform.Feed(kPort, bytes);
    for (;;) {
      {
        std::lock_guard<std::mutex> guard(Port->Lock);
        if (Port->Pending.empty()) return;
      }
      Reader.ExecuteStep();
    }
  }
  Seen Now() {
    return {Observer.Parsed.size(), Observer.Extras.size(), Observer.Dropped.size(),
            Observer.Broken.size(), Reader.FStatus.load(),  Reader.Fix()};
  }

  FakeReaderPlatform Platform;
  RecordingObserver Observer;
  TComPortThread Reader{true, kPort, 4800, Platform};
  std::shared_ptr<ScriptedSerialPort::Shared> Port;
};

std::string ReadCapture(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The events of the step-by-step framing, one byte at a time.
std::vector<std::string> ReferenceEvents(const std::string& stream) {
  std::string buffer;
  FramingTrace trace;
  for (char ch : stream) {
    buffer.push_back(ch);
    reference::FrameSentences(buffer, trace);
  }
  return trace.Events;
}

TEST(ReaderBursts, EveryBurstSizeGivesWhatSingleBytesGive) {
  int captures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ORVITEL_TEST_DATA "/nmea")) {
    if (entry.path().extension() != ".nmea") continue;
    SCOPED_TRACE(entry.path().filename().string());
    // The capture twice, so that a second pass meets what the first left.
    const std::string stream = ReadCapture(entry.path()) + ReadCapture(entry.path());
    ++captures;

    std::vector<Seen> afterByte;
    LoopOverScriptedPort single;
    for (char ch : stream) {
      single.Deliver(std::string(1, ch));
      afterByte.push_back(single.Now());
    }
    // The byte-by-byte run itself frames as the step-by-step framing did.
    const std::vector<std::string> events = ReferenceEvents(stream);
    std::size_t rmc = 0;
    for (const auto& event : events) rmc += event.rfind("rmc ", 0) == 0;
    EXPECT_EQ(single.Observer.Parsed.size(), rmc);
    EXPECT_EQ(single.Observer.Parsed.size() + single.Observer.Extras.size() +
                  single.Observer.Dropped.size() + single.Observer.Broken.size(),
              events.size());

    for (std::size_t size = 2; size <= stream.size() + 1; size += size < 600 ? 1 : 97) {
      LoopOverScriptedPort bursts;
      for (std::size_t at = 0; at < stream.size(); at += size) {
        bursts.Deliver(stream.substr(at, size));
        const std::size_t end = std::min(at + size, stream.size());
        ASSERT_EQ(bursts.Now(), afterByte[end - 1]) << "bursts of " << size << ", byte " << end;
      }
      ASSERT_EQ(bursts.Observer.Parsed, single.Observer.Parsed) << "bursts of " << size;
      ASSERT_EQ(bursts.Observer.Outcomes, single.Observer.Outcomes) << "bursts of " << size;
      ASSERT_EQ(bursts.Observer.Dropped, single.Observer.Dropped) << "bursts of " << size;
      ASSERT_EQ(bursts.Observer.Broken, single.Observer.Broken) << "bursts of " << size;
      ASSERT_EQ(bursts.Reader.LoopBuffer(), single.Reader.LoopBuffer()) << "bursts of " << size;
    }
  }
  EXPECT_GE(captures, 5);
}

}  // namespace
}  // namespace orvitel::testing
