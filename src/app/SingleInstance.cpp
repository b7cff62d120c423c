#include "app/Orvitel.h"
#include "app/SettingsSource.h"
#include "core/Cp1251.h"

namespace orvitel {
// A second ordinary start with the same settings would open the port the
// first one holds, fail, and write its start-up block into the same log. It
// says why in one line and quits instead. A video file's subtitles are made
// beside a resident instance, as they always were.
bool TOrvitel::ClaimInstance() {
  if (IsVideoFileMode()) return true;
  const std::string path = SettingsFilePath();
  if (FPlatform.ClaimInstance(path)) return true;
  Lifecycle.FOtherInstance = true;
  // Only the log settings are wanted here; the messages about the others
  // belong to the instance that runs.
  Settings =
      ReadSettingsFrom(OpenSettingsSource(FPlatform, path).Lookup, FRegional.DecimalSeparator)
          .Values;
  WriteLog(Cp1251("Программа уже запущена с файлом настроек ") + path +
               Cp1251(". Второй экземпляр завершается"),
           kLogErrors);
  FPlatform.PostQuitMessage(0);
  return false;
}

}  // namespace orvitel
