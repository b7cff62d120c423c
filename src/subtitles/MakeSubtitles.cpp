#include "subtitles/MakeSubtitles.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "core/Cp1251.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/CueTimeline.h"
#include "subtitles/Sidecar.h"
#include "subtitles/VideoFileName.h"

namespace orvitel {
namespace {

const std::string kCrLf = "\r\n";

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
  CueTimeline timeline(start, settings.Track.VideoFileLength);
  std::unique_ptr<SubtitleOutput> output;
  const auto reportUnshown = [&] {
    if (timeline.Made().Unshown > 0)
      logText += Cp1251("Записей, которые не удалось показать: ") +
                 IntToStr(timeline.Made().Unshown) + kCrLf;
  };
  try {
    const std::string& text = settings.Texts[static_cast<size_t>(name[kCameraDigitAt] - '0')];
    std::string report;
    LoadRecords(
        settings.Track, WholeDays(start),
        [&](TGpsDataType&& record) { timeline.Add(std::move(record)); }, report, log,
        settings.Unreadable);
    logText += report;

    output = CreateSidecar(videoPath, SubtitleFormat::Srt, settings.Encoding);
    timeline.Make(text, settings.Template, [&](const SubtitleCue& cue) { output->Cue(cue); });
    output->Close();
    reportUnshown();
    const CueTimeline::Counts& made = timeline.Made();
    result.Entries = made.WithData + made.WithoutData;
    result.WithData = made.WithData;
    logText += Cp1251("Записано ") + IntToStr(result.Entries) + Cp1251(" элементов. Из них ") +
               IntToStr(result.WithData) + Cp1251(" содержат GPS данные");
  } catch (...) {
    if (output) output->Abandon();
    reportUnshown();
    log(logText, kLogReports);
    throw;
  }
  log(logText, kLogReports);
  return result;
}

}  // namespace orvitel
