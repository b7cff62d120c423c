#include "app/Orvitel.h"
#include "core/Paths.h"

namespace orvitel {

// Beside the executable, wherever it was started from.
std::string TOrvitel::SettingsFilePath() {
  return ExtractFilePath(FPlatform.ExecutablePath()) + kSettingsFileName;
}

}  // namespace orvitel
