#include "subtitles/MakeSubtitles.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>

#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/SrtOutput.h"
#include "subtitles/VideoFileName.h"
#include "track/BinaryFile.h"

namespace orvitel {
namespace {

const std::string kCrLf = "\r\n";
constexpr int64_t kMsPerSecond = 1000;
// A record is shown while the entry's end is at most this much later.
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

// A record as an entry shows it, whole but for its custom texts (an entry
// shows the live ones), and its time in whole milliseconds.
struct Sample {
  int64_t Ms;
  TGpsDataType Record;
};

// The SRT file on disk.
class SrtDiskFile final : public SrtOutput::File {
 public:
  explicit SrtDiskFile(const std::string& path) : FFile(path, TBinaryFile::Mode::Create) {}
  void Write(const void* data, size_t size) override { FFile.Write(data, size); }
  int64_t Position() const override { return FFile.Position(); }
  void Close() override { FFile.Close(); }

 private:
  TBinaryFile FFile;
};

}  // namespace

SubtitleResult MakeSubtitles(const std::string& videoPath, const SubtitleSettings& settings,
                             const LogSink& logSink) {
  const LogSink log = [&](const std::string& message, int32_t level) {
    if (logSink) logSink(message, level);
  };
  const RegionalSettings regional =
      settings.Template.Regional != nullptr ? *settings.Template.Regional : RegionalSettings();
  std::string logText = Cp1251("Создаю субтитры для ") + videoPath + kCrLf;
  const std::string name = ExtractFileName(videoPath);
  const TDateTime start = DecodeVideoFileName(name);
  logText += Cp1251("Декодированное время-дата: ") + DateTimeToStr(start, regional) + kCrLf;
  if (start == 0) {
    log(Cp1251("Не удалось раскодировать имя файла!"), kLogErrors);
    log(logText, kLogReports);
    return {};
  }

  SubtitleResult result;
  result.Decoded = true;
  std::optional<SrtOutput> srt;
  int64_t unshown = 0;  // records whose values could not be shown
  const auto reportUnshown = [&] {
    if (unshown > 0)
      logText += Cp1251("Записей, которые не удалось показать: ") + IntToStr(unshown) + kCrLf;
  };
  try {
    const std::string& text = settings.Texts[static_cast<size_t>(name[kCameraDigitAt] - '0')];
    // Nothing is kept of the records that are never used: those before the
    // first one at or after the start, later ones that lie before the start
    // or before a record kept earlier (a clock set back, a corrupt record),
    // which would take the time line back, even before the video, and those
    // past the second in which the last entry begins.
    const int64_t startMs = ToMs(start);
    const int64_t lengthMs = ToMs(settings.Track.VideoFileLength);
    const int64_t lastUsedMs = lengthMs < kMsLimit ? startMs + lengthMs + kMsPerSecond : INT64_MAX;
    std::deque<Sample> samples;  // no relocation while it grows
    bool reachedStart = false;
    std::string report;
    LoadRecords(
        settings.Track, WholeDays(start),
        [&](TGpsDataType&& record) {
          if (!reachedStart && record.LocalTime < start) return;
          reachedStart = true;
          const int64_t ms = ToMs(record.LocalTime);
          if (ms < (samples.empty() ? startMs : samples.back().Ms) || ms > lastUsedMs) return;
          record.CustomTexts = {};
          samples.push_back({ms, std::move(record)});
        },
        report, log);
    logText += report;

    TemplateCache cache;
    TemplateContext context = settings.Template;
    context.Cache = &cache;
    size_t next = 0;
    const TGpsDataType* current = nullptr;
    bool currentShows = true;  // false once its values failed to show
    int64_t currentMs = 0;

    srt.emplace(std::make_unique<SrtDiskFile>(ChangeFileExt(videoPath, ".srt")), settings.Encoding);
    int64_t withData = 0, withoutData = 0, index = 1;
    for (int64_t t = startMs; t - startMs <= lengthMs; ++index) {
      // The next whole second of the clock, or the next record if earlier.
      int64_t end = t - ((t % kMsPerSecond) + kMsPerSecond) % kMsPerSecond + kMsPerSecond;
      if (next < samples.size() && samples[next].Ms < end) end = samples[next].Ms;
      bool fresh = current != nullptr && currentShows && end - currentMs <= kFreshnessMs;
      std::string shown;
      if (fresh) {
        try {
          shown = ExpandTemplate(current, text, FromMs(t), context).Text;
        } catch (const Exception&) {
          // A corrupt record: its entries show no data, and the run goes on.
          fresh = false;
          currentShows = false;
          ++unshown;
        }
      }
      if (!fresh) shown = ExpandTemplate(nullptr, text, FromMs(t), context).Text;
      ++(fresh ? withData : withoutData);
      srt->Entry(index, t - startMs + 1, end - startMs, shown);
      t = end;
      if (next < samples.size() && samples[next].Ms == t) {
        current = &samples[next].Record;
        currentShows = true;
        currentMs = t;
        ++next;
      }
    }
    samples = {};
    srt->Close();
    reportUnshown();
    result.Entries = withData + withoutData;
    result.WithData = withData;
    logText += Cp1251("Записано ") + IntToStr(withData + withoutData) +
               Cp1251(" элементов. Из них ") + IntToStr(withData) + Cp1251(" содержат GPS данные");
  } catch (...) {
    if (srt) srt->Abandon();
    reportUnshown();
    log(logText, kLogReports);
    throw;
  }
  log(logText, kLogReports);
  return result;
}

}  // namespace orvitel
