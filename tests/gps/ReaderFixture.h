#pragma once
// A reader that is never resumed, fed by hand, with a record of what its
// framing and parser did.

#include <string>
#include <vector>

#include "FakeReaderPlatform.h"
#include "gps/ComPortThread.h"

namespace orvitel::testing {

class RecordingObserver : public INmeaObserver {
 public:
  void SentenceParsed(const std::string& sentence, RmcOutcome outcome) override {
    Parsed.push_back(sentence);
    Outcomes.push_back(outcome);
  }
  void ExtrasParsed(const std::string& sentence) override { Extras.push_back(sentence); }
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override {
    Dropped.emplace_back(sentence, reason);
  }
  void LineBroken(BadLine cause) override { Broken.push_back(cause); }

  std::vector<std::string> Parsed;  // every sentence handed to ParseRMC
  std::vector<RmcOutcome> Outcomes;
  std::vector<std::string> Extras;  // every sentence handed to the GGA or GNS parser
  std::vector<std::pair<std::string, DroppedSentence>> Dropped;
  std::vector<BadLine> Broken;
};

inline constexpr const char* kPort = "\\\\.\\com3";

struct SuspendedReader {
  SuspendedReader() { Reader.SetObserver(&Seen); }
  FakeReaderPlatform Platform;
  RecordingObserver Seen;
  TComPortThread Reader{true, kPort, 4800, Platform};
};

// The 68-character sentence used throughout: 2025-03-15 09:30:15, 10 knots, 270 degrees.
inline const std::string kGoodRmc =
    "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C";

}  // namespace orvitel::testing
