#include "subtitles/MakeSubtitles.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "core/Numbers.h"
#include "core/Paths.h"
#include "subtitles/CueTimeline.h"
#include "subtitles/Sidecar.h"
#include "subtitles/VideoFileName.h"
#include "video/FrameSize.h"

namespace orvitel {
namespace {

const std::string kCrLf = "\r\n";

bool Writes(const SubtitleSettings& settings, SubtitleFormat format) {
  return std::find(settings.Formats.begin(), settings.Formats.end(), format) !=
         settings.Formats.end();
}

SidecarOptions OptionsOf(const std::string& videoPath, const SubtitleSettings& settings) {
  SidecarOptions options;
  options.Encoding = settings.Encoding;
  options.TimeShift = settings.Track.TimeShift;
  options.Layout.Camera = ExtractFileName(videoPath)[kCameraDigitAt] - '0';
  // Only the ASS file's picture needs the video opened.
  if (Writes(settings, SubtitleFormat::Ass)) {
    if (const std::optional<FrameSize> size = ReadVideoFrameSize(videoPath)) {
      options.Layout.Width = size->Width;
      options.Layout.Height = size->Height;
    }
  }
  return options;
}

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
  std::vector<std::unique_ptr<SubtitleOutput>> outputs;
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

    const SidecarOptions options = OptionsOf(videoPath, settings);
    for (const SubtitleFormat format : settings.Formats) {
      outputs.push_back(CreateSidecar(videoPath, format, options));
      result.Written.push_back(SidecarPath(videoPath, format));
    }
    timeline.Make(text, settings.Template, [&](const SubtitleCue& cue) {
      for (const auto& output : outputs) output->Cue(cue);
    });
    for (const auto& output : outputs) output->Close();
    reportUnshown();
    const CueTimeline::Counts& made = timeline.Made();
    result.Entries = made.WithData + made.WithoutData;
    result.WithData = made.WithData;
    logText += Cp1251("Записано ") + IntToStr(result.Entries) + Cp1251(" элементов. Из них ") +
               IntToStr(result.WithData) + Cp1251(" содержат GPS данные");
    // One SRT file, as always, needs no line of its own.
    if (settings.Formats != SubtitleFormats{SubtitleFormat::Srt}) {
      logText += kCrLf + Cp1251("Файлы:");
      for (const std::string& path : result.Written) logText += " " + ExtractFileName(path);
    }
  } catch (...) {
    for (const auto& output : outputs) output->Abandon();
    reportUnshown();
    log(logText, kLogReports);
    throw;
  }
  log(logText, kLogReports);
  return result;
}

}  // namespace orvitel
