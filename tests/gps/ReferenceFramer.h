#pragma once
// The framing as it was first written: after every byte it searches the
// whole buffer again. Kept unchanged as the yardstick the framer in src/gps
// is compared with; it is not used by the program.

#include <string>
#include <vector>

#include "gps/NmeaEvents.h"

namespace orvitel::testing {

// The sink it was written for, which took the RMC sentences of the talkers
// given straight from the framing. Outside the reference's namespace, so that
// a sink of both kinds does not make the two framings' calls ambiguous.
class ReferenceSink {
 public:
  virtual ~ReferenceSink() = default;
  virtual void RmcSentence(const std::string& sentence) = 0;
  virtual void SentenceDropped(const std::string& sentence, DroppedSentence reason) = 0;
  virtual void LineBroken(BadLine cause) = 0;
};

}  // namespace orvitel::testing

namespace orvitel::reference {

using IFramingSink = testing::ReferenceSink;

// Takes the RMC sentences of GPS-only receivers ("$GPRMC,").
void FrameSentences(std::string& buffer, IFramingSink& sink);
// Takes the RMC sentences of the talkers given.
void FrameSentences(std::string& buffer, IFramingSink& sink,
                    const std::vector<std::string>& talkers);

}  // namespace orvitel::reference
