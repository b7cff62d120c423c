#include "subtitles/CueTimeline.h"

#include <cmath>
#include <utility>

#include "core/Errors.h"

namespace orvitel {
namespace {

constexpr int64_t kMsPerSecond = 1000;
// A record is shown while the cue's end is at most this much later.
constexpr int64_t kFreshnessMs = 2000;
// Times are compared in whole milliseconds. A time that is no number or lies
// beyond any calendar is put out of reach instead of being converted.
constexpr double kMsRange = 1e15;
constexpr int64_t kMsLimit = static_cast<int64_t>(kMsRange);

int64_t ToMs(TDateTime value) {
  if (std::isnan(value)) return INT64_MAX / 2;
  const long double ms = static_cast<long double>(value) * kMsPerDay;
  if (ms > kMsRange) return INT64_MAX / 2;
  if (ms < -kMsRange) return INT64_MIN / 2;
  // Halves to even, as DateTimeToMilliseconds rounds, without the library
  // call: this runs for every record of the days read.
  int64_t whole = static_cast<int64_t>(ms);
  const long double fraction = ms - static_cast<long double>(whole);
  if (fraction > 0.5L || (fraction == 0.5L && (whole & 1) != 0)) ++whole;
  if (fraction < -0.5L || (fraction == -0.5L && (whole & 1) != 0)) --whole;
  return whole;
}

TDateTime FromMs(int64_t ms) { return static_cast<double>(ms) / static_cast<double>(kMsPerDay); }

}  // namespace

CueTimeline::CueTimeline(TDateTime start, TDateTime length)
    : FStart(start),
      FStartMs(ToMs(start)),
      FLengthMs(ToMs(length)),
      FLastUsedMs(FLengthMs < kMsLimit ? FStartMs + FLengthMs + kMsPerSecond : INT64_MAX) {}

void CueTimeline::Add(TGpsDataType&& record) {
  // Nothing is kept of the records that are never used: those before the
  // first one at or after the start, later ones that lie before the start
  // or before a record kept earlier (a clock set back, a corrupt record),
  // which would take the time line back, even before the video, and those
  // past the second in which the last cue begins.
  if (!FReachedStart && record.LocalTime < FStart) return;
  FReachedStart = true;
  const int64_t ms = ToMs(record.LocalTime);
  if (ms < (FSamples.empty() ? FStartMs : FSamples.back().Ms) || ms > FLastUsedMs) return;
  record.CustomTexts = {};
  FSamples.push_back({ms, std::move(record)});
}

void CueTimeline::Make(const std::string& text, const TemplateContext& context,
                       const CueSink& sink) {
  TemplateCache cache;
  TemplateContext cached = context;
  cached.Cache = &cache;
  size_t next = 0;
  const TGpsDataType* current = nullptr;
  bool currentShows = true;  // false once its values failed to show
  int64_t currentMs = 0;
  SubtitleCue cue;
  for (int64_t t = FStartMs; t - FStartMs <= FLengthMs;) {
    // The next whole second of the clock, or the next record if earlier.
    int64_t end = t - ((t % kMsPerSecond) + kMsPerSecond) % kMsPerSecond + kMsPerSecond;
    if (next < FSamples.size() && FSamples[next].Ms < end) end = FSamples[next].Ms;
    bool fresh = current != nullptr && currentShows && end - currentMs <= kFreshnessMs;
    if (fresh) {
      try {
        cue.Text = ExpandTemplate(current, text, FromMs(t), cached).Text;
      } catch (const Exception&) {
        // A corrupt record: its cues show no data, and the run goes on.
        fresh = false;
        currentShows = false;
        ++FCounts.Unshown;
      }
    }
    if (!fresh) cue.Text = ExpandTemplate(nullptr, text, FromMs(t), cached).Text;
    ++(fresh ? FCounts.WithData : FCounts.WithoutData);
    cue.StartMs = t - FStartMs;
    cue.EndMs = end - FStartMs;
    cue.Sample = fresh ? current : nullptr;
    sink(cue);
    t = end;
    if (next < FSamples.size() && FSamples[next].Ms == t) {
      current = &FSamples[next].Record;
      currentShows = true;
      currentMs = t;
      ++next;
    }
  }
}

}  // namespace orvitel
