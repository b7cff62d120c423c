#include "NmeaDecoder.h"

#include <cmath>
#include <cstdio>

#include "gps/RmcParser.h"

namespace orvitel {
namespace {

std::string FormatTime(TDateTime value) {
  const CivilDateTime c = DecodeDateTime(value);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.Year, c.Month, c.Day, c.Hour,
                c.Minute, c.Second);
  return text;
}

}  // namespace

std::string FormatSixDecimals(long double value) {
  constexpr long double kScale = 1e6L;
  constexpr long double kLargest = 9e12L;  // still exact in 64-bit integers once scaled
  if (!(std::fabs(value) < kLargest)) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return text;
  }
  const long long scaled = std::llround(value * kScale);
  const unsigned long long magnitude =
      scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
  char text[64];
  std::snprintf(text, sizeof text, "%s%llu.%06llu", scaled < 0 ? "-" : "", magnitude / 1000000,
                magnitude % 1000000);
  return text;
}

NmeaDecoder::NmeaDecoder(std::ostream& out) : FOut(out) {}

void NmeaDecoder::Feed(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    ++FOffset;
    FFramer.Push(bytes[i], *this);
  }
}

void NmeaDecoder::Finish() {
  FOut << "END " << FOffset << ' ' << FParsed << ' ' << FComplete << '\n'
       << "dropped: " << FNotRmc << " not $GPRMC, " << FTooLong << " too long, " << FBadLineEnd
       << " bad line end, " << FChecksum << " checksum, " << FShortDate << " short date, "
       << FBadDateTime << " bad date/time\n";
}

// The tick of a parse is the byte offset, so the fix's last-fix tick says
// where it was made.
void NmeaDecoder::RmcSentence(const std::string& sentence) {
  const RmcParse parse = ParseRmc(sentence);
  if (CommitRmc(parse, static_cast<uint32_t>(FOffset), FFix))
    FStatus = FFix.Valid ? gsFixOk : gsNoFix;
  ++FParsed;
  switch (parse.Outcome) {
    case RmcOutcome::Complete:
      ++FComplete;
      break;
    case RmcOutcome::TooShort:
    case RmcOutcome::BadChecksum:
      ++FChecksum;
      break;
    case RmcOutcome::ShortDate:
      ++FShortDate;
      break;
    case RmcOutcome::BadDateTime:
      ++FBadDateTime;
      break;
  }
  FOut << "RMC " << FOffset << ' ' << FStatus << ' ' << (FFix.Valid ? 1 : 0) << ' '
       << FormatTime(FFix.GpsTime) << ' ' << FormatSixDecimals(FFix.Speed) << ' '
       << FormatSixDecimals(FFix.Course) << '\n';
}

void NmeaDecoder::SentenceDropped(const std::string&, DroppedSentence reason) {
  if (reason == DroppedSentence::TooLong)
    ++FTooLong;
  else
    ++FNotRmc;
}

void NmeaDecoder::LineBroken(BadLine cause) {
  FStatus = gsBadData;
  if (cause == BadLine::TooLong)
    ++FTooLong;
  else
    ++FBadLineEnd;
  FOut << "BAD " << FOffset << '\n';
}

}  // namespace orvitel
