#include "subtitles/PublishingRules.h"

#include "core/DateTime.h"

namespace orvitel {

long double RoundSpeedToTenth(long double speed) {
  return static_cast<long double>(RoundHalfEven(speed * 10)) / 10;
}

bool ResendWindowLapsed(TDateTime now, TDateTime windowStart) {
  return now - windowStart > kResendWindow;
}

bool RecordIntervalPassed(TDateTime now, TDateTime lastRecord) {
  return now - lastRecord > kRecordInterval;
}

std::string SayMessage(int slot, const std::string& text) {
  std::string message = "Say";
  message += static_cast<char>('0' + slot);
  message += text;
  return message;
}

}  // namespace orvitel
