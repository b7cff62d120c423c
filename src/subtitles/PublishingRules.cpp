#include "subtitles/PublishingRules.h"

#include <cmath>

#include "core/Errors.h"

namespace orvitel {
namespace {

// Beyond this the tenths no longer fit the 64-bit whole number we round to.
constexpr long double kLargestRoundableTenths = 9.2e18L;

}  // namespace

long double RoundSpeedToTenth(long double speed) {
  const long double tenths = speed * 10;
  if (!(std::fabs(tenths) < kLargestRoundableTenths)) {
    throw Exception("Invalid floating point operation");
  }
  return static_cast<long double>(RoundHalfEven(tenths)) / 10;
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
