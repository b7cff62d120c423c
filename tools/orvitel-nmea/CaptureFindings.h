#pragma once
// What a capture tells about the receiver or the way it was captured that
// the decoding lines do not say outright: RMC from talkers not taken, bytes
// that look read at the wrong baud rate, dates from a receiver with the
// week-rollover fault, and GGA/GNS sentences whose values were not shown.
// Each finding is one line, worded with the setting that mends it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "gps/RmcTalkers.h"

namespace orvitel {

class CaptureFindings {
 public:
  // buildDate 0: no date is judged.
  CaptureFindings(const RmcTalkers& taken, bool ggaShown, TDateTime buildDate);

  void Bytes(const char* bytes, std::size_t count);
  // Every framed sentence, whatever its talker and type.
  void Sentence(const std::string& sentence);
  // A broken line or a sentence too long: bytes the framing lost.
  void FramingLoss() { ++FFramingLosses; }
  // The date of a taken RMC sentence as sent, with its status letter.
  void RmcDate(TDateTime date, bool valid);

  std::vector<std::string> Lines() const;

 private:
  std::string TalkerLine() const;
  std::string RateLine() const;
  std::string RolloverLine() const;
  std::string GgaLine() const;

  RmcTalkers FTaken;
  bool FGgaShown;
  TDateTime FBuildDate;
  uint64_t FBytes = 0;
  uint64_t FNoiseBytes = 0;  // neither text nor a line end (a tab counts as text)
  uint64_t FGoodSentences = 0;
  uint64_t FGoodSentenceBytes = 0;  // with their line ends
  uint64_t FFramingLosses = 0;
  uint64_t FTakenRmc = 0;
  uint64_t FForeignRmc = 0;
  std::vector<std::string> FForeignRmcTalkers;  // first seen first
  uint64_t FGga = 0;                            // GGA and GNS of any talker
  uint64_t FTakenGga = 0;
  std::vector<std::string> FForeignGgaTalkers;
  bool FRolloverSeen = false;
  TDateTime FRolloverDate = 0;  // the first one, as sent
};

}  // namespace orvitel
