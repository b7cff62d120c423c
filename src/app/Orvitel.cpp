#include "app/Orvitel.h"

#include "core/Cp1251.h"
#include "core/FileSystem.h"

namespace orvitel {
namespace {

constexpr char kNotHide[] = "/NotHide";
constexpr char kRun[] = "/run";

}  // namespace

TOrvitel::TOrvitel(IFormPlatform& platform, IReaderPlatform& readerPlatform)
    : FPlatform(platform),
      FReaderPlatform(readerPlatform),
      FRegional(platform.Regional()),
      FArguments(platform.Arguments()) {
  if (FArguments.empty()) FArguments.push_back(platform.ExecutablePath());
}

TOrvitel::~TOrvitel() = default;

bool TOrvitel::ShowMainForm() const { return FArguments.size() == 2 && FArguments[1] == kNotHide; }

bool TOrvitel::IsVideoFileMode() const {
  return FArguments.size() >= 2 && FArguments[1] != kNotHide;
}

void TOrvitel::FormCreate() {
  Publishing.FGpsData = std::make_unique<TGpsDataType>();
  Tray.FTaskbarCreatedMsg = FPlatform.RegisterMessageName("TaskbarCreated");
  if (!ClaimInstance()) return;
  ReadSettings();
  AddTrayIcon(0);
  StartButtonClick();

  if (IsVideoFileMode()) {
    const std::string& videoPath = FArguments[1];
    if (!FileExists(videoPath))
      WriteLog(Cp1251("Предупреждение: Файл ") + videoPath +
                   Cp1251(" не найден. Будет произведена попытка сформировать субтитры."),
               kLogReports);
    // An error here leaves the program resident: the caller shows it and
    // runs the message loop without a quit request.
    FVideoFileRun = MakeSubtitles(videoPath);
    if (FArguments.size() >= 3 && FArguments[2] == kRun) FPlatform.ShellOpen(videoPath);
    FPlatform.PostQuitMessage(0);
  }
}

// Runs once: at the end of the message loop, or earlier when the session
// ends.
void TOrvitel::FormDestroy() {
  if (Lifecycle.FDestroyed) return;
  Lifecycle.FDestroyed = true;
  StopButtonClick();
  if (Lifecycle.FOtherInstance) {
    // Its one line is all it logs, and it never had an icon.
    Publishing.FGpsData.reset();
    return;
  }
  WriteLog("---------Finishing----------", kLogErrors);
  Publishing.FGpsData.reset();
  RemoveTrayIcon();
}

void TOrvitel::StartButtonClick() {
  if (FComThread) return;
  FComThread = MakeReader();
  FComThread->Resume();
}

std::unique_ptr<TComPortThread> TOrvitel::MakeReader() {
  auto reader = std::make_unique<TComPortThread>(true, Settings.FPortName, Settings.FPortSpeed,
                                                 FReaderPlatform, RmcTalkers(Settings.FRmcTalkers));
  if (Settings.FWeekRollover) reader->MapRolloverDates(FBuildDate);
  if (Settings.FSpeedAuto) reader->HuntBaudRate();
  return reader;
}

void TOrvitel::StopButtonClick() {
  // The destructor waits for the reader's loop to end before closing the port.
  FComThread.reset();
}

void TOrvitel::Exit1Click() { FPlatform.PostQuitMessage(0); }

// Answered yes: a no would hold up the shutdown with a screen that names us.
bool TOrvitel::WMQueryEndSession() {
  FPlatform.PostQuitMessage(0);
  return true;
}

// Once the session is ending, the process may be ended soon after this
// returns: the shutdown steps run now. When it goes on, a quit already asked
// for still ends the program, and without one it keeps running.
void TOrvitel::WMEndSession(bool sessionEnds) {
  if (!sessionEnds) return;
  FormDestroy();
  FPlatform.PostQuitMessage(0);
}

}  // namespace orvitel
