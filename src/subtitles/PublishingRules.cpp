#include "subtitles/PublishingRules.h"

#include "core/DateTime.h"

namespace orvitel {

long double RoundSpeedToTenth(long double speed) {
  return static_cast<long double>(RoundHalfEven(speed * 10)) / 10;
}

// A clock set back (the autumn change, the user, a correction) counts as a
// lapse at once: otherwise recording and re-sending would wait until the
// clock caught up again, an hour at the autumn change.
bool ResendWindowLapsed(TDateTime now, TDateTime windowStart) {
  return now < windowStart || now - windowStart > kResendWindow;
}

bool RecordIntervalPassed(TDateTime now, TDateTime lastRecord) {
  return now < lastRecord || now - lastRecord > kRecordInterval;
}

std::string SayMessage(int slot, const std::string& text) {
  std::string message = "Say";
  message += static_cast<char>('0' + slot);
  message += text;
  return message;
}

}  // namespace orvitel
