#pragma once
// A framing sink that writes down every event as one line of text, so that
// two framers can be compared event for event. Fed by the framer, it takes
// sentences through a sentence table of one RMC row, as the reader does; fed
// by the reference framing, it is told about RMC sentences directly.

#include <string>
#include <utility>
#include <vector>

#include "ReferenceFramer.h"
#include "gps/NmeaEvents.h"
#include "gps/SentenceTable.h"

namespace orvitel::testing {

class FramingTrace : public IFramingSink, public ReferenceSink {
 public:
  explicit FramingTrace(RmcTalkers talkers = RmcTalkers())
      : FSentences({{{std::move(talkers), kRmcType}, &FramingTrace::RmcSentence}}) {}

  void SentenceFramed(const std::string& sentence) override {
    if (!FSentences.Dispatch(*this, sentence)) SentenceDropped(sentence, DroppedSentence::NotTaken);
  }
  void RmcSentence(const std::string& sentence) override { Events.push_back("rmc " + sentence); }
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override {
    Events.push_back((reason == DroppedSentence::TooLong ? "long " : "other ") + sentence);
  }
  void LineBroken(BadLine cause) override {
    Events.emplace_back(cause == BadLine::TooLong ? "broken: too long" : "broken: CR without LF");
  }

  std::vector<std::string> Events;

 private:
  SentenceTable<FramingTrace> FSentences;
};

}  // namespace orvitel::testing
