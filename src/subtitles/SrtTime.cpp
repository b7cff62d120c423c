#include "subtitles/SrtTime.h"

#include "core/Numbers.h"

namespace orvitel {
namespace {

constexpr uint64_t kMsPerHour = 3600000;
constexpr uint64_t kMsPerMinute = 60000;
constexpr uint64_t kMsPerSecond = 1000;

void AppendDigits(std::string& out, uint64_t value, int width) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

void AppendTimeForm(std::string& out, int64_t ms) {
  // The magnitude, without overflow for the most negative value.
  const uint64_t m = ms < 0 ? 0 - static_cast<uint64_t>(ms) : static_cast<uint64_t>(ms);
  AppendDigits(out, m / kMsPerHour, 2);
  out += ':';
  AppendDigits(out, m % kMsPerHour / kMsPerMinute, 2);
  out += ':';
  AppendDigits(out, m % kMsPerMinute / kMsPerSecond, 2);
  out += ',';
  AppendDigits(out, m % kMsPerSecond, 3);
}

}  // namespace

std::string ZeroPad(int64_t value, int width) {
  std::string text = IntToStr(value);
  if (static_cast<int64_t>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), '0');
  return text;
}

std::string SrtTimeRangeMs(int64_t startMs, int64_t endMs) {
  std::string out;
  out.reserve(32);
  AppendTimeForm(out, startMs);
  out += " --> ";
  AppendTimeForm(out, endMs);
  return out;
}

std::string SrtTimeRange(TDateTime start, TDateTime end) {
  return SrtTimeRangeMs(DateTimeToMilliseconds(start), DateTimeToMilliseconds(end));
}

}  // namespace orvitel
