#include <cstdio>

#include "app/Orvitel.h"
#include "core/RegionalSettings.h"

namespace orvitel {

// One line per call: opened, appended, closed, so each line is complete on
// disk at once and a deleted log is simply created again. Any failure loses
// the line and nothing else.
void TOrvitel::WriteLog(const std::string& message, int32_t level) {
  if (level > Settings.FLogLevel) return;
  try {
    const std::string line = DateTimeToStr(FPlatform.Now(), FRegional) + ": " + message + "\r\n";
    std::FILE* file = std::fopen(Settings.FLogFile.c_str(), "ab");
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  } catch (...) {
  }
}

}  // namespace orvitel
