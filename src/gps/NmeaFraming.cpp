// Cuts the receiver's byte stream into sentences.
//
// A sentence is the text between two consecutive CR LF pairs; after each one
// the buffer keeps that sentence's CR LF at its front as the opening pair of
// the next. Bytes that do not follow a CR LF (the port was opened in the
// middle of a sentence, or a line was dropped) are thrown away up to the next
// CR. A CR that is not followed by LF, and a line that grows too long without
// a line end, mark the stream as bad data. Fed one byte at a time, the buffer
// never holds more than 83 characters.
//
// Called after every byte, a plain search for the sentence's closing pair
// would look at the whole candidate again each time. The scan remembers how
// far that search got, so a byte costs the same whatever stands before it;
// anything that removes characters from the front forgets it.

#include "gps/NmeaFraming.h"

#include <string_view>

namespace orvitel {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Longest sentence passed on, from "$" to the last checksum digit.
constexpr std::size_t kMaxSentence = 78;

// The first CR LF at or after `from`. Called once or twice per byte, where
// the answer is at most a character or two away: a plain loop, not a search
// that is set up for long texts.
std::size_t FindLineEnd(const std::string& buffer, std::size_t from) {
  for (std::size_t i = from; i + 1 < buffer.size(); ++i)
    if (buffer[i] == '\r' && buffer[i + 1] == '\n') return i;
  return std::string::npos;
}

bool StartsWithLineEnd(const std::string& buffer) {
  return buffer.size() >= kLineEnd.size() && buffer[0] == '\r' && buffer[1] == '\n';
}

void DropFront(std::string& buffer, std::size_t count, FramingScan& scan) {
  if (count == 0) return;
  buffer.erase(0, count);
  scan.SearchFrom = 0;
}

// Leaves the buffer empty, a lone CR, or starting with CR LF.
void Resynchronise(std::string& buffer, IFramingSink& sink, FramingScan& scan) {
  if (StartsWithLineEnd(buffer)) return;
  bool changed;
  do {
    changed = false;
    const auto cr = buffer.find('\r');
    if (cr == std::string::npos) {
      DropFront(buffer, buffer.size(), scan);
      break;
    }
    if (cr > 0) {
      DropFront(buffer, cr, scan);
      changed = true;
    }
    if (buffer.size() >= 2 && buffer[1] != '\n') {
      sink.LineBroken(BadLine::CrWithoutLf);
      DropFront(buffer, 1, scan);
      changed = true;
    }
  } while (!buffer.empty() && changed);
}

void HandOn(const std::string& sentence, IFramingSink& sink) {
  if (sentence.size() > kMaxSentence) {
    sink.SentenceDropped(sentence, DroppedSentence::TooLong);
  } else {
    sink.SentenceFramed(sentence);
  }
}

}  // namespace

void FrameSentences(std::string& buffer, IFramingSink& sink) {
  FramingScan scan;
  FrameSentences(buffer, sink, scan);
}

void FrameSentences(std::string& buffer, IFramingSink& sink, FramingScan& scan) {
  Resynchronise(buffer, sink, scan);

  // Take every sentence that is complete. The text after the first two
  // characters is searched even when no pair opens the buffer any more: a
  // remainder left by an over-long line is judged the same way.
  auto pair = FindLineEnd(buffer, 0);
  if (pair == std::string::npos) return;
  bool changed;
  do {
    changed = false;
    if (pair != std::string::npos) DropFront(buffer, pair, scan);
    if (buffer.size() >= kLineEnd.size() + 3) {
      const std::size_t from =
          scan.SearchFrom > kLineEnd.size() ? scan.SearchFrom : kLineEnd.size();
      const auto end = FindLineEnd(buffer, from);
      if (end != std::string::npos) {
        scan.Sentence.assign(buffer, kLineEnd.size(), end - kLineEnd.size());
        DropFront(buffer, end, scan);
        changed = true;
        HandOn(scan.Sentence, sink);
      } else if (buffer.size() - kLineEnd.size() > kMaxPendingLine) {
        DropFront(buffer, kLineEnd.size() + kMaxPendingLine, scan);
        sink.LineBroken(BadLine::TooLong);
        changed = true;
      } else {
        // Its last character may be the CR of a pair the next byte completes.
        scan.SearchFrom = buffer.size() - 1;
      }
    }
    if (changed) pair = FindLineEnd(buffer, 0);
  } while (changed);
}

}  // namespace orvitel
