// The step-by-step framing, copied verbatim: the yardstick for the framer
// in src/gps, which must report the same events and leave the same buffer.
//
// Cuts the receiver's byte stream into sentences.
//
// A sentence is the text between two consecutive CR LF pairs; after each one
// the buffer keeps that sentence's CR LF at its front as the opening pair of
// the next. Bytes that do not follow a CR LF (the port was opened in the
// middle of a sentence, or a line was dropped) are thrown away up to the next
// CR. A CR that is not followed by LF, and a line that grows too long without
// a line end, mark the stream as bad data. Fed one byte at a time, the buffer
// never holds more than 83 characters.

#include "ReferenceFramer.h"

#include <string_view>

namespace orvitel::reference {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// A candidate line may wait for its line end up to this many characters.
constexpr std::size_t kMaxPendingLine = 80;
// Longest sentence passed on, from "$" to the last checksum digit.
constexpr std::size_t kMaxSentence = 78;

bool IsTakenRmc(const std::string& sentence, const std::vector<std::string>& talkers) {
  for (const std::string& talker : talkers) {
    const std::string prefix = "$" + talker + "RMC,";
    if (sentence.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

}  // namespace

void FrameSentences(std::string& buffer, IFramingSink& sink) {
  static const std::vector<std::string> gpsOnly{"GP"};
  FrameSentences(buffer, sink, gpsOnly);
}

void FrameSentences(std::string& buffer, IFramingSink& sink,
                    const std::vector<std::string>& talkers) {
  // Resynchronise: leave the buffer empty, a lone CR, or starting with CR LF.
  bool changed;
  do {
    changed = false;
    const auto cr = buffer.find('\r');
    if (cr == std::string::npos) {
      buffer.clear();
      break;
    }
    if (cr > 0) {
      buffer.erase(0, cr);
      changed = true;
    }
    if (buffer.size() >= 2 && buffer[1] != '\n') {
      sink.LineBroken(BadLine::CrWithoutLf);
      buffer.erase(0, 1);
      changed = true;
    }
  } while (!buffer.empty() && changed);

  // Take every sentence that is complete.
  auto pair = buffer.find(kLineEnd);
  if (pair == std::string::npos) return;
  do {
    changed = false;
    if (pair != std::string::npos) buffer.erase(0, pair);
    if (buffer.size() >= kLineEnd.size() + 3) {
      const std::string_view rest = std::string_view(buffer).substr(kLineEnd.size());
      const auto end = rest.find(kLineEnd);
      if (end != std::string_view::npos) {
        const std::string sentence(rest.substr(0, end));
        buffer.erase(0, kLineEnd.size() + end);
        changed = true;
        if (sentence.size() > kMaxSentence) {
          sink.SentenceDropped(sentence, DroppedSentence::TooLong);
        } else if (IsTakenRmc(sentence, talkers)) {
          sink.RmcSentence(sentence);
        } else {
          sink.SentenceDropped(sentence, DroppedSentence::NotTaken);
        }
      } else if (rest.size() > kMaxPendingLine) {
        buffer.erase(0, kLineEnd.size() + kMaxPendingLine);
        sink.LineBroken(BadLine::TooLong);
        changed = true;
      }
    }
    pair = buffer.find(kLineEnd);
  } while (changed);
}

}  // namespace orvitel::reference
