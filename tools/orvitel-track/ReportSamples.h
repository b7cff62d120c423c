#pragma once
// A day's records as the report reads them: one sample per record, in time
// order, and the stretches that may be drawn as one line. A line never
// bridges a gap of more than ten seconds or a record without a fix.

#include <cstdint>
#include <optional>
#include <vector>

#include "track/GpsDataType.h"
#include "track/RecordPosition.h"

namespace orvitel::tools {

inline constexpr int64_t kMaxStepMs = 10000;

struct ReportSample {
  int64_t TimeMs = 0;  // local time, milliseconds as CalendarMilliseconds counts
  double Speed = 0;    // km/h
  bool Fix = false;    // a fix and a usable speed
  std::optional<GeoPosition> Position;
};

// Records whose local time is no calendar time are left out; the rest are
// sorted by local time (stable, so a file's order survives equal times).
std::vector<ReportSample> SamplesOf(const std::vector<TGpsDataType>& records);

// Indices [First, Last] into the samples, both included.
struct SampleRun {
  size_t First = 0;
  size_t Last = 0;
};

// Runs of fixed samples no more than kMaxStepMs apart: the speed plot's lines.
std::vector<SampleRun> FixRuns(const std::vector<ReportSample>& samples);
// Runs of fixed samples with a position, no more than kMaxStepMs apart: the
// route's lines. A fixed sample without a position breaks the route too.
std::vector<SampleRun> RouteRuns(const std::vector<ReportSample>& samples);

// A time span in milliseconds, Begin <= End.
struct TimeSpan {
  int64_t Begin = 0;
  int64_t End = 0;
};

// Where the receiver had no fix: each run of samples without one, reaching
// on to the next sample when that follows within kMaxStepMs.
std::vector<TimeSpan> NoFixSpans(const std::vector<ReportSample>& samples);

}  // namespace orvitel::tools
