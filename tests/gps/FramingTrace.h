#pragma once
// A framing sink that writes down every event as one line of text, so that
// two framers can be compared event for event.

#include <string>
#include <vector>

#include "gps/NmeaEvents.h"

namespace orvitel::testing {

class FramingTrace : public IFramingSink {
 public:
  void RmcSentence(const std::string& sentence) override { Events.push_back("rmc " + sentence); }
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override {
    Events.push_back((reason == DroppedSentence::TooLong ? "long " : "other ") + sentence);
  }
  void LineBroken(BadLine cause) override {
    Events.emplace_back(cause == BadLine::TooLong ? "broken: too long" : "broken: CR without LF");
  }

  std::vector<std::string> Events;
};

}  // namespace orvitel::testing
