// The framer that remembers its search against the step-by-step framing it
// replaced: the same events in the same order and the same buffer, after
// every byte, on recorded captures, on systematic edge streams and on random
// streams; and the same when many bytes arrive between calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "FramingTrace.h"
#include "ReferenceFramer.h"
#include "gps/NmeaFramer.h"
#include "gps/NmeaFraming.h"

namespace orvitel::testing {
namespace {

std::string Printable(const std::string& bytes) {
  std::string text;
  for (unsigned char ch : bytes) {
    if (ch == '\r') {
      text += "<CR>";
    } else if (ch == '\n') {
      text += "<LF>";
    } else if (ch < 0x20 || ch >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", ch);
      text += hex;
    } else {
      text += static_cast<char>(ch);
    }
  }
  return text;
}

::testing::AssertionResult Differ(const std::string& stream, std::size_t at, const char* what,
                                  const std::string& ours, const std::string& theirs) {
  return ::testing::AssertionFailure()
         << what << " differ after " << at << " bytes of " << Printable(stream)
         << "\n  framer:    " << Printable(ours) << "\n  reference: " << Printable(theirs);
}

std::string Joined(const std::vector<std::string>& events) {
  std::string text;
  for (const auto& e : events) text += e + " | ";
  return text;
}

// One byte at a time, as the reader and the decoder feed it.
::testing::AssertionResult SameByteByByte(const std::string& stream,
                                          const std::vector<std::string>& talkers = {"GP"}) {
  NmeaFramer framer;
  FramingTrace ours{RmcTalkers(talkers)};
  std::string buffer;
  FramingTrace theirs;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    framer.Push(stream[i], ours);
    buffer.push_back(stream[i]);
    reference::FrameSentences(buffer, theirs, talkers);
    if (ours.Events != theirs.Events)
      return Differ(stream, i + 1, "events", Joined(ours.Events), Joined(theirs.Events));
    if (framer.Buffer() != buffer) return Differ(stream, i + 1, "buffers", framer.Buffer(), buffer);
  }
  return ::testing::AssertionSuccess();
}

// Several bytes appended between calls: with the scan carried from call to
// call, and with a fresh one each time.
::testing::AssertionResult SameInChunks(const std::string& stream,
                                        const std::vector<std::size_t>& chunkSizes) {
  std::string carriedBuffer, freshBuffer, buffer;
  FramingScan scan;
  FramingTrace carried, fresh, theirs;
  std::size_t at = 0;
  for (std::size_t k = 0; at < stream.size(); ++k) {
    const std::string chunk = stream.substr(at, chunkSizes[k % chunkSizes.size()]);
    at += chunk.size();
    carriedBuffer += chunk;
    freshBuffer += chunk;
    buffer += chunk;
    FrameSentences(carriedBuffer, carried, scan);
    FrameSentences(freshBuffer, fresh);
    reference::FrameSentences(buffer, theirs);
    for (const auto* ours : {&carried, &fresh}) {
      if (ours->Events != theirs.Events)
        return Differ(stream, at, "events in chunks", Joined(ours->Events), Joined(theirs.Events));
    }
    if (carriedBuffer != buffer) return Differ(stream, at, "buffers", carriedBuffer, buffer);
    if (freshBuffer != buffer) return Differ(stream, at, "buffers", freshBuffer, buffer);
  }
  return ::testing::AssertionSuccess();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string kRmc = "$GPRMC,093015.50,A,5540.1234,N,03736.5678,E,10.0,270.0,150325,,,A*6C";

TEST(FramerAgreement, RecordedCaptures) {
  int captures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ORVITEL_TEST_DATA "/nmea")) {
    if (entry.path().extension() != ".nmea") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string capture = ReadFile(entry.path());
    ASSERT_FALSE(capture.empty());
    EXPECT_TRUE(SameByteByByte(capture));
    for (std::size_t size :
         {std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}, capture.size()}) {
      EXPECT_TRUE(SameInChunks(capture, {size})) << "chunks of " << size;
    }
    ++captures;
  }
  EXPECT_GE(captures, 5);
}

// Every candidate length around the limits (78 passed on, 80 pending, 81
// dropped) with every kind of line end, and what follows a dropped line.
TEST(FramerAgreement, LinesAroundTheLengthLimitsWithEveryLineEnd) {
  const std::vector<std::string> lineEnds = {"\r\n", "\r", "\n", "\r\r\n", "\n\r", "\r\n\r\n", ""};
  for (std::size_t length = 0; length <= 170; ++length) {
    for (const auto& end : lineEnds) {
      const std::string line = "$GPRMC," + std::string(length > 7 ? length - 7 : 0, 'x');
      const std::string body = line.substr(0, length);
      for (const std::string& stream :
           {"\r\n" + body + end + kRmc + "\r\n", body + end + kRmc + "\r\n",
            "\r\n" + body + end + body + end + "\r"}) {
        ASSERT_TRUE(SameByteByByte(stream)) << "length " << length;
        ASSERT_TRUE(SameInChunks(stream, {stream.size()}));
        ASSERT_TRUE(SameInChunks(stream, {5, 1, 80, 2}));
      }
    }
  }
}

TEST(FramerAgreement, HostileStreams) {
  std::string crStorm, alternating, pairsOfPairs;
  for (int i = 0; i < 3000; ++i) {
    crStorm += (i % 7 == 0) ? "\r\r\n" : "\r";
    alternating += (i % 3 == 0) ? "\n\r" : "\r";
    pairsOfPairs += "\r\n";
  }
  const std::vector<std::string> streams = {
      std::string(5000, 'A'),
      "\r\n" + std::string(5000, '$'),
      crStorm,
      alternating,
      pairsOfPairs,
      "\r\n" + std::string(81, 'x') + "\r\n" + std::string(81, 'y') + "\r\n" + kRmc + "\r\n",
      std::string("\r\n$GPRMC,\0\x80\xff", 12) + "\r\n",
  };
  for (const auto& stream : streams) {
    EXPECT_TRUE(SameByteByByte(stream));
    EXPECT_TRUE(SameInChunks(stream, {stream.size()}));
    EXPECT_TRUE(SameInChunks(stream, {1, 2, 3, 83, 84, 200}));
  }
}

// Pieces of real sentences and line structure in random order, so that
// pairs, lone CRs and the length limits meet in every combination.
std::string RandomStream(std::mt19937& random) {
  static const std::vector<std::string> pieces = {"\r",
                                                  "\n",
                                                  "\r\n",
                                                  "$",
                                                  "$GPRMC,",
                                                  "$GNRMC,",
                                                  "$GLRMC,",
                                                  "$GNRMC",
                                                  "$GPGGA,",
                                                  kRmc,
                                                  kRmc.substr(0, 40),
                                                  ",",
                                                  "*6C",
                                                  "x",
                                                  "xx",
                                                  std::string(9, 'x'),
                                                  std::string(40, 'x'),
                                                  "\0",
                                                  "\xff"};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> count(1, 120);
  std::string stream;
  for (int n = count(random); n > 0; --n) {
    const std::string& piece = pieces[pick(random)];
    stream += piece.empty() ? std::string(1, '\0') : piece;
  }
  return stream;
}

TEST(FramerAgreement, RandomStreams) {
  std::mt19937 random(20250315);
  std::uniform_int_distribution<std::size_t> chunk(1, 100);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 3000; ++i) {
    std::string stream = RandomStream(random);
    if (i % 4 == 0) {
      // Some streams of raw bytes too.
      for (char& ch : stream) ch = static_cast<char>(byte(random));
    }
    ASSERT_TRUE(SameByteByByte(stream)) << "stream " << i;
    ASSERT_TRUE(SameInChunks(stream, {chunk(random), chunk(random), chunk(random)}))
        << "stream " << i;
  }
}

// Every list of talkers takes exactly the sentences the reference takes.
TEST(FramerAgreement, RandomStreamsWithEveryTalkerList) {
  const std::vector<std::vector<std::string>> lists = {
      {"GN"}, {"GN", "GP"}, {"GL", "GN", "GP"}, {"ZZ"}};
  std::mt19937 random(20261216);
  for (const auto& talkers : lists) {
    for (int i = 0; i < 300; ++i)
      ASSERT_TRUE(SameByteByByte(RandomStream(random), talkers))
          << "stream " << i << " talkers " << Joined(talkers);
  }
}

}  // namespace
}  // namespace orvitel::testing
