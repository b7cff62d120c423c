#include <gtest/gtest.h>

#include <random>

#include "ReaderFixture.h"
#include "gps/NmeaFramer.h"

namespace orvitel::testing {
namespace {

const std::string kCrLf = "\r\n";

// "$GPRMC," padded to the given length: framing does not look at checksums.
std::string RmcOfLength(std::size_t length) { return "$GPRMC," + std::string(length - 7, 'x'); }

enum class Feed { ByteAndChunk, ByteOnly };

struct FramingCase {
  const char* Legend;
  std::string Input;
  std::vector<std::string> Parsed;  // what reaches ParseRMC, in order
  std::string Remaining;            // the buffer after the last call
  bool BadData;                     // the framing set the status to 5
  Feed Mode = Feed::ByteAndChunk;   // some outcomes hold only for byte-wise arrival
};

const std::vector<FramingCase>& FramingCases() {
  const std::string gn = "$GNRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*72";
  const std::string lower = "$gprmc,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C";
  const std::string gga = "$GPGGA,093015.50,5540.1234,N,03736.5678,E,1,08,0.9,120.0,M,,,,*00";
  const std::string withLoneCr = "$GPRMC,0930\r15.50,A,,,,,10.0,270.0,150325,,*00";
  static const std::vector<FramingCase> cases = {
      {"steady state: opening pair, sentence, pair",
       kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       false},
      {"opened mid-sentence: bytes before the first CR are thrown away",
       "0.0,150325,,,A*6C" + kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       false},
      {"78-character sentence is passed on",
       kCrLf + RmcOfLength(78) + kCrLf,
       {RmcOfLength(78)},
       kCrLf,
       false},
      {"79-character sentence is dropped silently",
       kCrLf + RmcOfLength(79) + kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       false},
      {"80-character sentence: dropped at its CR as bad data, its LF reopens",
       kCrLf + RmcOfLength(80) + kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       true,
       Feed::ByteOnly},
      {"line of more than 80 characters: bad data, rest thrown away up to the next CR",
       kCrLf + std::string(150, 'x') + kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       true,
       Feed::ByteOnly},
      {"unterminated candidate of exactly 80 characters is kept",
       kCrLf + std::string(80, 'x'),
       {},
       kCrLf + std::string(80, 'x'),
       false},
      {"unterminated candidate of 81 characters: 82 removed, bad data",
       kCrLf + std::string(81, 'x'),
       {},
       "x",
       true},
      {"CR-only line ends: bad data at every line end, nothing parsed",
       "\r" + kGoodRmc + "\r" + kGoodRmc + "\r",
       {},
       "\r",
       true},
      {"LF-only line ends: nothing parsed, status untouched",
       "\n" + kGoodRmc + "\n" + kGoodRmc + "\n",
       {},
       "",
       false},
      {"CR CR LF line ends: the sentence keeps a CR and reaches the parser",
       kCrLf + kGoodRmc + "\r\r\n" + kGoodRmc + "\r\r\n",
       {kGoodRmc + "\r", kGoodRmc + "\r"},
       kCrLf,
       false},
      {"lone CR inside a sentence stays part of it",
       kCrLf + withLoneCr + kCrLf,
       {withLoneCr},
       kCrLf,
       false},
      {"empty line: kept while only 4 characters", kCrLf + kCrLf, {}, kCrLf + kCrLf, false},
      {"empty line: dropped when the next byte arrives",
       kCrLf + kCrLf + "$",
       {},
       kCrLf + "$",
       false},
      {"two sentences in one buffer, in order",
       kCrLf + kGoodRmc + kCrLf + RmcOfLength(20) + kCrLf,
       {kGoodRmc, RmcOfLength(20)},
       kCrLf,
       false},
      {"GN talker, lower case and other sentence types never reach the parser",
       kCrLf + gn + kCrLf + lower + kCrLf + gga + kCrLf + kGoodRmc + kCrLf,
       {kGoodRmc},
       kCrLf,
       false},
      {"lone CR is kept for its LF", "\r", {}, "\r", false},
      {"no CR at all: emptied", "abc,def", {}, "", false},
      {"character, CR, non-LF: bad data and empty", "a\rb", {}, "", true},
      {"NUL and high bytes inside a sentence are framed like any other",
       kCrLf + "$GPRMC," + std::string("\0\x80\xff", 3) + kCrLf,
       {"$GPRMC," + std::string("\0\x80\xff", 3)},
       kCrLf,
       false},
  };
  return cases;
}

void RunCase(const FramingCase& c, std::size_t chunk) {
  SuspendedReader r;
  r.Reader.FStatus = gsNoData;
  std::string buffer;
  for (std::size_t i = 0; i < c.Input.size(); i += chunk) {
    buffer += c.Input.substr(i, chunk);
    r.Reader.ProcessBuffer(buffer);
  }
  EXPECT_EQ(r.Seen.Parsed, c.Parsed);
  EXPECT_EQ(buffer, c.Remaining);
  EXPECT_EQ(!r.Seen.Broken.empty(), c.BadData);
  // Parsing also sets the status; without it the framing's verdict must show.
  if (r.Seen.Parsed.empty()) {
    EXPECT_EQ(r.Reader.FStatus.load(), c.BadData ? gsBadData : gsNoData);
  }
}

TEST(NmeaFraming, CasesFedByteByByte) {
  for (const auto& c : FramingCases()) {
    SCOPED_TRACE(c.Legend);
    RunCase(c, 1);
  }
}

TEST(NmeaFraming, CasesFedInOneChunk) {
  for (const auto& c : FramingCases()) {
    if (c.Mode == Feed::ByteOnly) continue;
    SCOPED_TRACE(c.Legend);
    RunCase(c, c.Input.size());
  }
}

// When a long line's end is already in the buffer, it is dropped silently:
// the bad-data verdict depends on bytes arriving one at a time.
TEST(NmeaFraming, LongLineWithItsEndInTheSameChunkIsDroppedSilently) {
  SuspendedReader r;
  std::string buffer = kCrLf + RmcOfLength(80) + kCrLf + kGoodRmc + kCrLf;
  r.Reader.ProcessBuffer(buffer);
  EXPECT_EQ(r.Seen.Parsed, std::vector<std::string>{kGoodRmc});
  EXPECT_TRUE(r.Seen.Broken.empty());
  ASSERT_EQ(r.Seen.Dropped.size(), 1u);
  EXPECT_EQ(r.Seen.Dropped[0].second, DroppedSentence::TooLong);
}

TEST(NmeaFraming, GoodSentenceAfterBadDataSetsTheFix) {
  SuspendedReader r;
  std::string buffer;
  for (char ch : "\rx" + kCrLf + kGoodRmc + kCrLf) {
    buffer.push_back(ch);
    r.Reader.ProcessBuffer(buffer);
  }
  EXPECT_EQ(r.Reader.FStatus.load(), gsFixOk);
}

// The framer judges only the line structure and the length: every sentence
// it cuts out goes on, whatever its talker or type, for the reader to take
// or drop.
TEST(NmeaFraming, FramerHandsOnEverySentenceItCutsOut) {
  struct Sink : IFramingSink {
    void SentenceFramed(const std::string& sentence) override { Framed.push_back(sentence); }
    void SentenceDropped(const std::string& sentence, DroppedSentence reason) override {
      if (reason == DroppedSentence::TooLong) TooLong.push_back(sentence);
    }
    void LineBroken(BadLine) override {}
    std::vector<std::string> Framed, TooLong;
  } sink;
  const std::vector<std::string> framed = {
      "$GPGGA,093015.50,5540.1234,N,03736.5678,E,1,08,0.9,120.0,M,,,,*3B",
      "$gprmc,1*00",
      "",
      "no dollar",
      "$GNRMC,",
      kGoodRmc,
      RmcOfLength(78),
  };
  std::string stream = kCrLf;
  for (const std::string& sentence : framed) stream += sentence + kCrLf;
  stream += RmcOfLength(79) + kCrLf + "$";
  NmeaFramer framer;
  for (char ch : stream) framer.Push(ch, sink);
  EXPECT_EQ(sink.Framed, framed);
  EXPECT_EQ(sink.TooLong, std::vector<std::string>{RmcOfLength(79)});

  // The reader takes its RMC and GGA rows and reports the rest as not taken.
  SuspendedReader r;
  std::string buffer = stream;
  r.Reader.ProcessBuffer(buffer);
  EXPECT_EQ(r.Seen.Parsed, (std::vector<std::string>{kGoodRmc, RmcOfLength(78)}));
  EXPECT_EQ(r.Seen.Extras, std::vector<std::string>{framed[0]});
  std::vector<std::string> notTaken;
  for (const auto& [sentence, reason] : r.Seen.Dropped)
    if (reason == DroppedSentence::NotTaken) notTaken.push_back(sentence);
  EXPECT_EQ(notTaken, std::vector<std::string>(framed.begin() + 1, framed.begin() + 5));
}

// Whatever arrives, one byte at a time the buffer never exceeds 83 characters.
TEST(NmeaFraming, BufferStaysBoundedOnHostileInput) {
  struct Stream {
    const char* Legend;
    std::string Bytes;
  };
  std::mt19937 random(12345);
  std::string noise(200000, '\0');
  for (char& ch : noise) ch = static_cast<char>(random() & 0xFF);
  std::string crLfHeavy(200000, '\0');
  const char alphabet[] = {'\r', '\n', '$', ',', 'x', '*', '\0', '\xff'};
  for (char& ch : crLfHeavy) ch = alphabet[random() % sizeof alphabet];
  std::string storm;
  for (int i = 0; i < 50000; ++i) storm += (i % 3 == 0) ? "\n\r" : "\r";
  const std::vector<Stream> streams = {
      {"a megabyte without any line end", std::string(1 << 20, 'A')},
      {"a megabyte after an opening pair", kCrLf + std::string(1 << 20, '$')},
      {"random bytes 0x00-0xFF", noise},
      {"mostly CR, LF and sentence punctuation", crLfHeavy},
      {"alternating CR/LF storm", storm},
  };
  for (const auto& s : streams) {
    SCOPED_TRACE(s.Legend);
    SuspendedReader r;
    std::string buffer;
    std::size_t longest = 0;
    for (char ch : s.Bytes) {
      buffer.push_back(ch);
      longest = std::max(longest, buffer.size());
      r.Reader.ProcessBuffer(buffer);
    }
    EXPECT_LE(longest, 83u);
  }
}

}  // namespace
}  // namespace orvitel::testing
