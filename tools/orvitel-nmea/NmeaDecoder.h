#pragma once
// Feeds bytes one at a time through the reader's framing and parser, starting
// as a freshly opened port does, and writes one line per event:
//   RMC <offset> <status> <valid> <yyyy-mm-ddThh:mm:ss> <speed> <course>
//   CHECKSUM <offset>   (an RMC sentence that fails its checksum: nothing taken)
//   BAD <offset>
//   END <bytes> <sentences parsed> <complete parses>
// followed by a line counting what was dropped and why. Offsets count the
// bytes consumed so far, through the byte that caused the event.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "gps/GpsStatus.h"
#include "gps/NmeaEvents.h"
#include "gps/NmeaFramer.h"
#include "gps/RmcFix.h"
#include "gps/SentenceTable.h"

namespace orvitel {

class NmeaDecoder : private IFramingSink {
 public:
  // Takes the RMC sentences of the talkers given, GPS-only by default.
  explicit NmeaDecoder(std::ostream& out, const std::vector<std::string>& talkers = {"GP"});
  void Feed(const char* bytes, std::size_t count);
  void Finish();

 private:
  void SentenceFramed(const std::string& sentence) override;
  void RmcSentence(const std::string& sentence);
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override;
  void LineBroken(BadLine cause) override;

  std::ostream& FOut;
  RmcFix FFix;
  int32_t FStatus = gsNoData;  // as right after a successful open
  NmeaFramer FFramer;
  SentenceTable<NmeaDecoder> FSentences;
  std::string FTakenNames;  // "$GPRMC" or "$GNRMC/$GPRMC", for the summary
  std::string FLine;        // the output line being made, kept for its memory
  uint64_t FOffset = 0;
  uint64_t FParsed = 0;
  uint64_t FComplete = 0;
  uint64_t FNotRmc = 0;
  uint64_t FTooLong = 0;
  uint64_t FBadLineEnd = 0;
  uint64_t FChecksum = 0;
  uint64_t FShortDate = 0;
  uint64_t FBadDateTime = 0;
  bool FLineEndSeen = false;
  uint64_t FLeadingBytes = 0;        // before the first CR
  uint64_t FBeforeFirstLineEnd = 0;  // 1 when text came before the first CR
};

// Six decimals, rounded half away from zero, the same on every target.
std::string FormatSixDecimals(long double value);

}  // namespace orvitel
