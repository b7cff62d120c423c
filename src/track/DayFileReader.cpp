#include "track/DayFileReader.h"

#include <utility>

#include "track/BinaryFile.h"

namespace orvitel {

int64_t ReadDayFile(TBinaryFile& file, const RecordSink& sink) {
  const int64_t sizeAtStart = file.Size();
  int64_t size = sizeAtStart;
  int64_t count = 0;
  for (;;) {
    if (file.Position() >= size) {
      // The end seen before: the records appended since are read too.
      const int64_t now = file.Size();
      if (now <= size) break;
      size = now;
      continue;
    }
    TGpsDataType record;
    try {
      record.LoadFromFile(file);
    } catch (const EReadBeyondEnd&) {
      if (file.Size() != sizeAtStart) break;
      throw;
    }
    sink(std::move(record));
    ++count;
  }
  return count;
}

}  // namespace orvitel
