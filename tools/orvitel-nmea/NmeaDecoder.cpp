#include "NmeaDecoder.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "gps/GgaParser.h"
#include "gps/RmcParser.h"

namespace orvitel {
namespace {

// A line per $GPRMC of a long capture: its numbers are written with
// to_chars, not through the stream's or snprintf's formatting.
void AppendUnsigned(std::string& out, unsigned long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

// As "%0*d" writes it: the sign counts towards the width.
void AppendPadded(std::string& out, long long value, int width) {
  char digits[24];
  const unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  const int count = static_cast<int>(end - digits);
  if (value < 0) {
    out += '-';
    --width;
  }
  if (width > count) out.append(static_cast<std::size_t>(width - count), '0');
  out.append(digits, end);
}

void AppendTime(std::string& out, TDateTime value) {
  const CivilDateTime c = DecodeDateTime(value);
  AppendPadded(out, c.Year, 4);
  out += '-';
  AppendPadded(out, c.Month, 2);
  out += '-';
  AppendPadded(out, c.Day, 2);
  out += 'T';
  AppendPadded(out, c.Hour, 2);
  out += ':';
  AppendPadded(out, c.Minute, 2);
  out += ':';
  AppendPadded(out, c.Second, 2);
}

void AppendSixDecimals(std::string& out, long double value) {
  constexpr long double kScale = 1e6L;
  constexpr long double kLargest = 9e12L;  // still exact in 64-bit integers once scaled
  constexpr unsigned long long kUnit = 1000000;
  if (!(std::fabs(value) < kLargest)) {
    char text[400];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    out += text;
    return;
  }
  const long long scaled = std::llround(value * kScale);
  const unsigned long long magnitude =
      scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled) : scaled;
  if (scaled < 0) out += '-';
  AppendUnsigned(out, magnitude / kUnit);
  out += '.';
  AppendPadded(out, static_cast<long long>(magnitude % kUnit), 6);
}

void AppendTimeOfDay(std::string& out, TDateTime value) {
  const CivilDateTime c = DecodeDateTime(value);
  AppendPadded(out, c.Hour, 2);
  out += ':';
  AppendPadded(out, c.Minute, 2);
  out += ':';
  AppendPadded(out, c.Second, 2);
}

constexpr char kNoValue[] = " -";

}  // namespace

std::string FormatSixDecimals(long double value) {
  std::string text;
  AppendSixDecimals(text, value);
  return text;
}

namespace {

std::vector<SentenceTable<NmeaDecoder>::Row> DecodedSentences(
    const DecoderOptions& options, SentenceTable<NmeaDecoder>::Parser rmc,
    SentenceTable<NmeaDecoder>::Parser gga, SentenceTable<NmeaDecoder>::Parser gns) {
  const RmcTalkers talkers(options.Talkers);
  std::vector<SentenceTable<NmeaDecoder>::Row> rows{{{talkers, kRmcType}, rmc}};
  if (options.ShowGga) {
    rows.push_back({{talkers, "GGA"}, gga});
    rows.push_back({{talkers, "GNS"}, gns});
  }
  return rows;
}

}  // namespace

NmeaDecoder::NmeaDecoder(std::ostream& out, const DecoderOptions& options)
    : FOut(out),
      FSentences(DecodedSentences(options, &NmeaDecoder::RmcSentence, &NmeaDecoder::GgaSentence,
                                  &NmeaDecoder::GnsSentence)),
      FFindings(RmcTalkers(options.Talkers), options.ShowGga, options.BuildDate) {
  for (const std::string& talker : options.Talkers)
    FTakenNames += (FTakenNames.empty() ? "$" : "/$") + talker + "RMC";
}

void NmeaDecoder::Feed(const char* bytes, std::size_t count) {
  FFindings.Bytes(bytes, count);
  for (std::size_t i = 0; i < count; ++i) {
    ++FOffset;
    if (!FLineEndSeen) {
      // The framing throws away what comes before the first line end, as
      // from a port opened in the middle of a sentence.
      if (bytes[i] == '\r') {
        FLineEndSeen = true;
        if (FLeadingBytes > 0) ++FBeforeFirstLineEnd;
      } else {
        ++FLeadingBytes;
      }
    }
    FFramer.Push(bytes[i], *this);
  }
}

void NmeaDecoder::Finish() {
  FOut << "END " << FOffset << ' ' << FParsed << ' ' << FComplete << '\n'
       << "dropped: " << FNotRmc << " not " << FTakenNames << ", " << FTooLong << " too long, "
       << FBadLineEnd << " bad line end, " << FChecksum << " checksum, " << FShortDate
       << " short date, " << FBadDateTime << " bad date/time, " << FBeforeFirstLineEnd
       << " before the first line end\n";
}

void NmeaDecoder::SentenceFramed(const std::string& sentence) {
  FFindings.Sentence(sentence);
  if (!FSentences.Dispatch(*this, sentence)) SentenceDropped(sentence, DroppedSentence::NotTaken);
}

// The tick of a parse is the byte offset, so the fix's last-fix tick says
// where it was made.
void NmeaDecoder::RmcSentence(const std::string& sentence) {
  const RmcParse parse = ParseRmc(sentence);
  if (parse.ReachedStatus && parse.HasDate) FFindings.RmcDate(parse.Date, parse.Valid);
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
  if (parse.Outcome == RmcOutcome::TooShort || parse.Outcome == RmcOutcome::BadChecksum) {
    // Nothing of it was taken: no fix to show.
    FLine.assign("CHECKSUM ");
    AppendUnsigned(FLine, FOffset);
    FLine += '\n';
    FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
    return;
  }
  FLine.assign("RMC ");
  AppendUnsigned(FLine, FOffset);
  FLine += ' ';
  AppendPadded(FLine, FStatus, 1);
  FLine += FFix.Valid ? " 1 " : " 0 ";
  AppendTime(FLine, FFix.Sample.GpsTime);
  FLine += ' ';
  AppendSixDecimals(FLine, FFix.Sample.Speed);
  FLine += ' ';
  AppendSixDecimals(FLine, FFix.Sample.Course);
  FLine += '\n';
  FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

void NmeaDecoder::GgaSentence(const std::string& sentence) { WriteGga("GGA", ParseGga(sentence)); }

void NmeaDecoder::GnsSentence(const std::string& sentence) { WriteGga("GNS", ParseGns(sentence)); }

void NmeaDecoder::WriteGga(const char* type, const std::optional<GgaValues>& values) {
  // The summary counts what the RMC parser does not take, as before.
  ++FNotRmc;
  FLine.assign(type);
  FLine += ' ';
  AppendUnsigned(FLine, FOffset);
  if (!values) {
    FLine += " CHECKSUM\n";
    FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
    return;
  }
  FLine += ' ';
  if (values->TimeOfDay)
    AppendTimeOfDay(FLine, *values->TimeOfDay);
  else
    FLine += '-';
  for (const std::optional<int32_t>& whole : {values->FixQuality, values->Satellites}) {
    if (!whole) {
      FLine += kNoValue;
      continue;
    }
    FLine += ' ';
    AppendPadded(FLine, *whole, 1);
  }
  for (const std::optional<double>& decimal : {values->Hdop, values->Altitude}) {
    if (!decimal) {
      FLine += kNoValue;
      continue;
    }
    FLine += ' ';
    AppendSixDecimals(FLine, *decimal);
  }
  FLine += '\n';
  FOut.write(FLine.data(), static_cast<std::streamsize>(FLine.size()));
}

void NmeaDecoder::SentenceDropped(const std::string&, DroppedSentence reason) {
  if (reason == DroppedSentence::TooLong) {
    ++FTooLong;
    FFindings.FramingLoss();
  } else {
    ++FNotRmc;
  }
}

void NmeaDecoder::LineBroken(BadLine cause) {
  FStatus = gsBadData;
  FFindings.FramingLoss();
  if (cause == BadLine::TooLong)
    ++FTooLong;
  else
    ++FBadLineEnd;
  FOut << "BAD " << FOffset << '\n';
}

}  // namespace orvitel
