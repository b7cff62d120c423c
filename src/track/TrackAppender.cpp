#include "track/TrackAppender.h"

#include <exception>

#include "core/Cp1251.h"
#include "track/BinaryFile.h"
#include "track/TornTail.h"

namespace orvitel {

void TrackAppender::Append(const std::string& dir, const TGpsDataType& record, TDateTime time,
                           const LogSink& log) {
  const std::string name = GpsDataFileName(dir, time);
  if (name.empty()) return;
  try {
    Opening(name);
    // Never emptied: a file that a late drive or a second writer brings
    // along keeps its records.
    TBinaryFile file(name, TBinaryFile::Mode::OpenOrCreate);
    const int64_t size = file.Size();
    const auto known = FLeftAt.find(name);
    if (known == FLeftAt.end() || known->second != size) {
      // What we left is known to load; only what came after it is checked.
      const int64_t from = known != FLeftAt.end() && known->second < size ? known->second : 0;
      MendTail(file, from, size, log);
    }
    file.SeekToEnd();
    const int64_t length = file.Position();
    // What a failed write leaves once it is cut back; a failed cut shows as
    // another size at the next append.
    FLeftAt[name] = length;
    try {
      record.SaveToFile(file);
      file.Close();
    } catch (...) {
      // No part of the record stays: the file ends after whole records.
      file.CloseAndTruncate(length);
      throw;
    }
    FLeftAt[name] = file.Position();
    Succeeded(log);
  } catch (const std::exception& error) {
    Failed(name, error.what(), log);
  } catch (...) {
    Failed(name, "unknown error", log);
  }
}

// A full disk or a lost network drive fails every append until it is fixed:
// one line when that starts and one when it ends, not one a second.
void TrackAppender::Failed(const std::string& dayFile, const std::string& reason,
                           const LogSink& log) {
  if (FFailing) return;
  FFailing = true;
  if (log)
    log(Cp1251("Не удалось дописать запись трека в файл ") + dayFile + ": " + reason, kLogErrors);
}

void TrackAppender::Succeeded(const LogSink& log) {
  if (!FFailing) return;
  FFailing = false;
  if (log) log(Cp1251("Запись трека возобновлена"), kLogErrors);
}

void TrackAppender::MendTail(TBinaryFile& file, int64_t from, int64_t size, const LogSink& log) {
  const int64_t end = EndOfLoadableRecords(file.Path(), from, size);
  if (end >= size) return;
  try {
    const std::string side = MoveTornTail(file, end, size);
    if (log)
      log(Cp1251("В конце файла ") + file.Path() + Cp1251(" были нечитаемые данные: ") +
              std::to_string(size - end) + Cp1251(" байт перенесено в файл ") + side,
          kLogErrors);
  } catch (const std::exception& error) {
    // The record goes after the unreadable bytes, as it always did: it stays
    // on the disk, and a later run moves it to a side file with them.
    if (log)
      log(Cp1251("При переносе нечитаемых данных из конца файла ") + file.Path() +
              Cp1251(" возникла ошибка: ") + error.what(),
          1);
  }
}

}  // namespace orvitel
