#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "core/FileSystem.h"

namespace orvitel {
namespace {

constexpr char kNotHide[] = "/NotHide";
constexpr char kRun[] = "/run";

}  // namespace

void TOrvitel::FormCreate() {
  FGpsData = std::make_unique<TGpsDataType>();
  FTaskbarCreatedMsg = FPlatform.RegisterWindowMessage("TaskbarCreated");
  ReadSettings();
  AddTrayIcon(0);
  StartButtonClick();

  if (FArguments.size() >= 2 && FArguments[1] != kNotHide) {
    const std::string& videoPath = FArguments[1];
    if (!FileExists(videoPath))
      WriteLog(Cp1251("Предупреждение: Файл ") + videoPath +
                   Cp1251(" не найден. Будет произведена попытка сформировать субтитры."),
               5);
    // An error here leaves the program resident: the caller shows it and
    // runs the message loop without a quit request.
    MakeSubtitles(videoPath);
    if (FArguments.size() >= 3 && FArguments[2] == kRun) FPlatform.ShellOpen(videoPath);
    FPlatform.PostQuitMessage(0);
  }
}

void TOrvitel::FormDestroy() {
  StopButtonClick();
  WriteLog("---------Finishing----------", 1);
  FGpsData.reset();
  RemoveTrayIcon();
}

}  // namespace orvitel
