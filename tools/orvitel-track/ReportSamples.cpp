#include "ReportSamples.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "gps/GpsStatus.h"
#include "track/ExportText.h"

namespace orvitel::tools {
namespace {

using SamplePredicate = std::function<bool(const ReportSample&)>;

std::vector<SampleRun> RunsWhere(const std::vector<ReportSample>& samples,
                                 const SamplePredicate& drawn) {
  std::vector<SampleRun> runs;
  bool open = false;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!drawn(samples[i])) {
      open = false;
      continue;
    }
    if (open && samples[i].TimeMs - samples[runs.back().Last].TimeMs <= kMaxStepMs) {
      runs.back().Last = i;
    } else {
      runs.push_back({i, i});
      open = true;
    }
  }
  return runs;
}

}  // namespace

std::vector<ReportSample> SamplesOf(const std::vector<TGpsDataType>& records) {
  std::vector<ReportSample> samples;
  samples.reserve(records.size());
  for (const TGpsDataType& record : records) {
    const std::optional<int64_t> ms = CalendarMilliseconds(record.LocalTime);
    if (!ms) continue;
    ReportSample sample;
    sample.TimeMs = *ms;
    const double speed = static_cast<double>(record.Sample.Speed);
    const bool usableSpeed = std::isfinite(speed) && speed >= 0;
    sample.Fix = record.Sample.Status == gsFixOk && usableSpeed;
    sample.Speed = usableSpeed ? speed : 0;
    sample.Position = record.Sample.Position;
    samples.push_back(sample);
  }
  std::stable_sort(
      samples.begin(), samples.end(),
      [](const ReportSample& a, const ReportSample& b) { return a.TimeMs < b.TimeMs; });
  return samples;
}

std::vector<SampleRun> FixRuns(const std::vector<ReportSample>& samples) {
  return RunsWhere(samples, [](const ReportSample& s) { return s.Fix; });
}

std::vector<SampleRun> RouteRuns(const std::vector<ReportSample>& samples) {
  return RunsWhere(samples, [](const ReportSample& s) { return s.Fix && s.Position; });
}

std::vector<TimeSpan> NoFixSpans(const std::vector<ReportSample>& samples) {
  std::vector<TimeSpan> spans;
  for (const SampleRun& run : RunsWhere(samples, [](const ReportSample& s) { return !s.Fix; })) {
    TimeSpan span{samples[run.First].TimeMs, samples[run.Last].TimeMs};
    if (run.Last + 1 < samples.size() && samples[run.Last + 1].TimeMs - span.End <= kMaxStepMs)
      span.End = samples[run.Last + 1].TimeMs;
    spans.push_back(span);
  }
  return spans;
}

}  // namespace orvitel::tools
