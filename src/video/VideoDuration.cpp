#include "video/VideoDuration.h"

#include "video/ContainerDurations.h"
#include "video/FileByteSource.h"

namespace orvitel {

std::optional<double> VideoDurationSeconds(ByteSource& source) {
  // Each reader checks its own signature first, and no two signatures overlap.
  for (const auto reader :
       {&AviDurationSeconds, &MatroskaDurationSeconds, &IsoMediaDurationSeconds}) {
    if (const auto seconds = reader(source)) return seconds;
  }
  return std::nullopt;
}

std::optional<double> VideoDurationSeconds(const std::string& path) {
  FileByteSource file(path);
  if (!file.IsOpen()) return std::nullopt;
  return VideoDurationSeconds(file);
}

}  // namespace orvitel
