#include "track/TrackFiles.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <mutex>

#include "core/Cp1251.h"
#include "core/Errors.h"
#include "track/BinaryFile.h"
#include "track/DayFileReader.h"
#include "track/RecordPosition.h"
#include "track/TrackAppender.h"

namespace orvitel {
namespace {

// Files read besides the whole days of the video: the day before the start
// day, the start day itself and the day after the video's last whole day.
constexpr int64_t kExtraDays = 3;

}  // namespace

std::string GpsDataFileName(const std::string& dir, TDateTime date) {
  if (dir.empty()) return std::string();
  const CivilDateTime c = DecodeDayNumber(WholeDays(date));
  char name[32];
  std::snprintf(name, sizeof name, "%04d-%02d-%02d.gpsdat", c.Year, c.Month, c.Day);
  return dir + name;
}

void FillRecord(TGpsDataType& record, TDateTime now, const GpsSample& sample, int32_t bias) {
  record.LocalTime = now;
  record.Sample = sample;
  record.Sample.Speed = static_cast<double>(sample.Speed);
  record.Sample.Course = static_cast<double>(RoundHalfEven(sample.Course));
  record.Sample.Position = RecordablePosition(sample.Position);
  record.TzBias = static_cast<double>(static_cast<long double>(bias) / 24.0L / 60.0L);
}

void AppendRecord(const std::string& dir, const TGpsDataType& record, TDateTime time,
                  const LogSink& log) {
  // One run's knowledge of the day files, for callers without an appender
  // of their own.
  static std::mutex lock;
  static TrackAppender appender;
  const std::lock_guard<std::mutex> guard(lock);
  appender.Append(dir, record, time, log);
}

void LoadRecords(const TrackLoadSettings& settings, int64_t startDay, RecordList& records,
                 std::string& report, const LogSink& log) {
  records.clear();
  LoadRecords(
      settings, startDay,
      [&records](TGpsDataType&& record) {
        records.push_back(std::make_unique<TGpsDataType>(std::move(record)));
      },
      report, log);
}

void LoadRecords(const TrackLoadSettings& settings, int64_t startDay, const RecordSink& sink,
                 std::string& report, const LogSink& log, const UnreadableSink& unreadable) {
  report.clear();
  const int64_t files = static_cast<int64_t>(std::trunc(settings.VideoFileLength)) + kExtraDays;
  for (int64_t i = 0; i < files; ++i) {
    const std::string name =
        GpsDataFileName(settings.Dir, static_cast<TDateTime>(startDay - 1 + i));
    if (!FileExists(name)) {
      report += Cp1251("Файл \"") + name + Cp1251("\" не найден\r\n");
      continue;
    }
    TBinaryFile file(name, TBinaryFile::Mode::Read);
    try {
      const int64_t count = ReadDayFile(file, [&](TGpsDataType&& record) {
        record.LocalTime -= settings.TimeShift;
        sink(std::move(record));
      });
      report += Cp1251("Файл \"") + name + Cp1251("\" прочитан, ") + std::to_string(count) +
                Cp1251(" записей\r\n");
    } catch (const std::exception& error) {
      if (unreadable)
        unreadable(name, error.what());
      else if (log)
        log(Cp1251("При чтении файла ") + name + Cp1251(" возникла ошибка: ") + error.what(),
            kLogErrors);
    }
  }
}

}  // namespace orvitel
