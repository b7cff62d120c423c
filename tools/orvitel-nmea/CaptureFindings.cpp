#include "CaptureFindings.h"

#include <algorithm>
#include <array>

#include "TalkersTaking.h"
#include "gps/NmeaFields.h"
#include "gps/ReaderNote.h"
#include "gps/SentenceTable.h"
#include "gps/WeekRollover.h"

namespace orvitel {
namespace {

constexpr char kPrefix[] = "orvitel-nmea: ";
constexpr std::size_t kLineEndBytes = 2;
// At the wrong rate a UART makes bytes of bits from different characters:
// about half have the top bit set, and whole sentences with a right sum are
// all but impossible. Under a tenth of the bytes in good sentences, with a
// quarter of them noise or more framing losses than good sentences, is no
// loose cable on a receiver read at its rate.
constexpr uint64_t kGoodShareDivisor = 10;
constexpr uint64_t kNoiseShareDivisor = 4;

// Every talker's: the findings look beyond the talkers taken. Made once,
// since the talkers hold a string that a copy per sentence would allocate.
struct AnyTalkerAddresses {
  SentenceAddress Rmc{RmcTalkers({kAnyTalker}), kRmcType};
  SentenceAddress Gga{RmcTalkers({kAnyTalker}), "GGA"};
  SentenceAddress Gns{RmcTalkers({kAnyTalker}), "GNS"};
};

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// "$GNRMC", "$GNRMC and $GARMC", "$GNRMC, $GARMC and $GLRMC".
std::string SentenceNames(const std::vector<std::string>& talkers, const std::string& type) {
  std::string text;
  for (std::size_t i = 0; i < talkers.size(); ++i) {
    if (i > 0) text += i + 1 == talkers.size() ? " and " : ", ";
    text += "$" + talkers[i] + type;
  }
  return text;
}

std::string Number(uint64_t value) { return std::to_string(value); }

// "1 line", "2 lines".
std::string Counted(uint64_t count, const std::string& one, const std::string& many) {
  return Number(count) + " " + (count == 1 ? one : many);
}

std::string Sentences(uint64_t count, const std::string& type) {
  return Counted(count, type + " sentence", type + " sentences");
}

}  // namespace

CaptureFindings::CaptureFindings(const RmcTalkers& taken, bool ggaShown, TDateTime buildDate)
    : FTaken(taken), FGgaShown(ggaShown), FBuildDate(buildDate) {}

// A long capture passes through here: a byte costs a look-up, counted in a
// local rather than in the member, which would be stored back every time.
void CaptureFindings::Bytes(const char* bytes, std::size_t count) {
  static constexpr std::array<uint8_t, 256> kNoise = [] {
    constexpr unsigned kFirstText = 0x20, kDelete = 0x7f;
    std::array<uint8_t, 256> noise{};
    for (unsigned b = 0; b < noise.size(); ++b)
      noise[b] = b >= kDelete || (b < kFirstText && b != '\r' && b != '\n' && b != '\t');
    return noise;
  }();
  uint64_t noise = 0;
  for (std::size_t i = 0; i < count; ++i) noise += kNoise[static_cast<unsigned char>(bytes[i])];
  FNoiseBytes += noise;
  FBytes += count;
}

void CaptureFindings::Sentence(const std::string& sentence) {
  if (!ChecksumMatches(sentence)) return;
  ++FGoodSentences;
  FGoodSentenceBytes += sentence.size() + kLineEndBytes;
  constexpr std::size_t kTalkerAt = 1, kTalkerLength = 2;
  static const AnyTalkerAddresses any;
  if (any.Rmc.Opens(sentence)) {
    if (FTaken.SentBy(sentence)) {
      ++FTakenRmc;
    } else {
      ++FForeignRmc;
      AddOnce(FForeignRmcTalkers, sentence.substr(kTalkerAt, kTalkerLength));
    }
  } else if (any.Gga.Opens(sentence) || any.Gns.Opens(sentence)) {
    ++FGga;
    if (FTaken.SentBy(sentence))
      ++FTakenGga;
    else
      AddOnce(FForeignGgaTalkers, sentence.substr(kTalkerAt, kTalkerLength));
  }
}

// The reader tells of a valid fix only: a receiver without one may send its
// firmware's default date, which is no fault.
void CaptureFindings::RmcDate(TDateTime date, bool valid) {
  if (FRolloverSeen || !valid || FBuildDate <= 0) return;
  // A faulty receiver used within years of the build sends dates most of a
  // period back, while a capture of last year is no fault, though the
  // program would move its dates too: the line between them is half a
  // period. A date after the window is a two-digit year of the last century.
  const TDateTime windowStart = FBuildDate - kBuildDateSlackDays;
  if (date >= FBuildDate - kRolloverDays / 2 && date < windowStart + kRolloverDays) return;
  FRolloverSeen = true;
  FRolloverDate = date;
}

std::vector<std::string> CaptureFindings::Lines() const {
  std::vector<std::string> lines;
  for (const std::string& line : {TalkerLine(), RateLine(), RolloverLine(), GgaLine()})
    if (!line.empty()) lines.push_back(kPrefix + line);
  return lines;
}

std::string CaptureFindings::TalkerLine() const {
  if (FForeignRmc == 0) return {};
  const std::string names = SentenceNames(FForeignRmcTalkers, "RMC");
  const std::string setting = TalkersTaking(FForeignRmcTalkers, FTaken);
  const std::string what = FTakenRmc == 0
                               ? "the receiver sends RMC only as " + names
                               : Number(FForeignRmc) + " of " + Number(FForeignRmc + FTakenRmc) +
                                     " RMC sentences came as " + names;
  return what + ", which is not taken (taken: " + FTaken.Listed() + "); decode with --talkers " +
         setting + ", and set RmcTalkers=" + setting + " in [GPS] for the program to take it";
}

std::string CaptureFindings::RateLine() const {
  if (FBytes == 0 || FGoodSentenceBytes * kGoodShareDivisor >= FBytes ||
      (FNoiseBytes * kNoiseShareDivisor < FBytes && FFramingLosses <= FGoodSentences))
    return {};
  const std::string what =
      FGoodSentences == 0
          ? Number(FBytes) + " bytes came, but no sentence with a right checksum"
          : "of " + Number(FBytes) + " bytes, only " + Number(FGoodSentenceBytes) + " are in " +
                Counted(FGoodSentences, "sentence", "sentences") + " with a right checksum";
  return what + " (" + Counted(FFramingLosses, "line", "lines") + " broken or too long, " +
         Counted(FNoiseBytes, "byte", "bytes") +
         " not text): the capture looks taken at the wrong baud rate. Capture at the "
         "receiver's rate; Speed=auto in [GPS] makes the program find that rate itself";
}

std::string CaptureFindings::RolloverLine() const {
  if (!FRolloverSeen) return {};
  const std::string sent = NoteDate(FRolloverDate);
  const std::string built = NoteDate(FBuildDate);
  const std::string when = FRolloverDate < FBuildDate
                               ? "more than 512 weeks (9.8 years) before this program's build "
                                 "date, " +
                                     built +
                                     ": the receiver has the GPS week-rollover fault (or "
                                     "the capture is that old)"
                               : "long after this program's build date, " + built +
                                     ", a year of the last century in two digits: the receiver "
                                     "has the GPS week-rollover fault";
  return "the receiver reports dates such as " + sent + ", " + when + ". The program takes " +
         sent + " as " + NoteDate(MapRolloverDate(FRolloverDate, FBuildDate)) +
         " (WeekRollover=1 in [GPS], the default; 0 takes dates as sent, for an old capture); "
         "the RMC lines show the dates as sent";
}

std::string CaptureFindings::GgaLine() const {
  if (FGga == 0 || (FGgaShown && FTakenGga > 0)) return {};
  constexpr char kValues[] = " (fix quality, satellites in use, HDOP, altitude)";
  if (FTakenGga > 0)
    return "the capture holds " + Sentences(FTakenGga, "GGA/GNS") + " of the talkers taken" +
           kValues + "; --gga shows the values";
  const std::string setting = TalkersTaking(FForeignGgaTalkers, FTaken);
  return "the capture holds " + Sentences(FGga, "GGA/GNS") + kValues +
         ", none from the talkers taken (" + FTaken.Listed() + "); " + (FGgaShown ? "" : "--gga ") +
         "--talkers " + setting + " shows the values";
}

}  // namespace orvitel
