#include "video/VideoDuration.h"

#include "video/ContainerDurations.h"
#include "video/FileByteSource.h"

namespace orvitel {

DurationReading ReadVideoDuration(ByteSource& source) {
  // Each reader checks its own signature first, and no two signatures overlap,
  // so the first one that says anything is the container's.
  for (const auto reader : {&ReadAviDuration, &ReadMatroskaDuration, &ReadIsoMediaDuration}) {
    const DurationReading reading = reader(source);
    if (reading.Seconds || reading.Basis != DurationBasis::Unknown) return reading;
  }
  return {};
}

DurationReading ReadVideoDuration(const std::string& path) {
  FileByteSource file(path);
  if (!file.IsOpen()) return {};
  return ReadVideoDuration(file);
}

std::optional<double> VideoDurationSeconds(ByteSource& source) {
  return ReadVideoDuration(source).Seconds;
}

std::optional<double> VideoDurationSeconds(const std::string& path) {
  return ReadVideoDuration(path).Seconds;
}

}  // namespace orvitel
