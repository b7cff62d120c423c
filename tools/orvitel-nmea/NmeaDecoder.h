#pragma once
// Feeds bytes one at a time through the reader's framing and parser, starting
// as a freshly opened port does, and writes one line per event:
//   RMC <offset> <status> <valid> <yyyy-mm-ddThh:mm:ss> <speed> <course>
//   CHECKSUM <offset>   (an RMC sentence that fails its checksum: nothing taken)
//   BAD <offset>
//   END <bytes> <sentences parsed> <complete parses>
// followed by a line counting what was dropped and why. Offsets count the
// bytes consumed so far, through the byte that caused the event.
//
// Asked to show them, GGA and GNS sentences of the talkers taken add
//   GGA <offset> <hh:mm:ss> <quality> <satellites> <hdop> <altitude>
//   GNS <offset> <hh:mm:ss> - <satellites> <hdop> <altitude>
//   GGA <offset> CHECKSUM   (or GNS: the checksum fails, nothing taken)
// with "-" for a field that is empty or malformed (GNS has no quality), and
// change no other line: the reader does not take them for its fix, so the
// summary still counts them as not RMC. What the capture suggests about the
// receiver comes apart, from Findings().

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "CaptureFindings.h"
#include "core/DateTime.h"
#include "gps/GgaParser.h"
#include "gps/GpsStatus.h"
#include "gps/NmeaEvents.h"
#include "gps/NmeaFramer.h"
#include "gps/RmcFix.h"
#include "gps/SentenceTable.h"

namespace orvitel {

struct DecoderOptions {
  std::vector<std::string> Talkers{"GP"};  // whose sentences are taken, as RmcTalkers
  bool ShowGga = false;
  TDateTime BuildDate = 0;  // the program's, to judge dates by; 0 judges none
};

class NmeaDecoder : private IFramingSink {
 public:
  explicit NmeaDecoder(std::ostream& out, const DecoderOptions& options = {});
  void Feed(const char* bytes, std::size_t count);
  void Finish();
  // One line each, without its line end; valid once the bytes are fed.
  std::vector<std::string> Findings() const { return FFindings.Lines(); }

 private:
  void SentenceFramed(const std::string& sentence) override;
  void RmcSentence(const std::string& sentence);
  void GgaSentence(const std::string& sentence);
  void GnsSentence(const std::string& sentence);
  void WriteGga(const char* type, const std::optional<GgaValues>& values);
  void SentenceDropped(const std::string& sentence, DroppedSentence reason) override;
  void LineBroken(BadLine cause) override;

  std::ostream& FOut;
  RmcFix FFix;
  int32_t FStatus = gsNoData;  // as right after a successful open
  NmeaFramer FFramer;
  SentenceTable<NmeaDecoder> FSentences;
  CaptureFindings FFindings;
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
