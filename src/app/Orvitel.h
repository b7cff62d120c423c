#pragma once
// TOrvitel: the main form. It holds every piece of application state and
// knows nothing of real windows: the platform shell forwards timer ticks and
// window messages to it and shows its captions when the window is visible.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/RegionalSettings.h"
#include "gps/ComPortThread.h"
#include "platform/Platform.h"
#include "track/GpsDataType.h"

namespace orvitel {

inline constexpr uint32_t WM_TRAYICONNOTIFY = 0x0401;  // WM_USER + 1
inline constexpr int kTextSlots = 8;

class TOrvitel {
 public:
  explicit TOrvitel(IPlatform& platform);
  ~TOrvitel();
  TOrvitel(const TOrvitel&) = delete;
  TOrvitel& operator=(const TOrvitel&) = delete;

  // Form life.
  void FormCreate();
  void FormDestroy();
  void StartButtonClick();
  void StopButtonClick();
  void Exit1Click();
  void WMQueryEndSession();
  // True when the window is shown: "/NotHide" is the only argument.
  bool ShowMainForm() const;

  // Settings and log.
  void ReadSettings();
  void WriteLog(const std::string& message, int32_t level);

  // Tray icon.
  void AddTrayIcon(int32_t index);
  void UpdateTrayIcon(int32_t index, const std::string& tip);
  void RemoveTrayIcon();
  void TaskbarCreated();  // the registered "TaskbarCreated" arrived

  // Timers.
  void Timer1Timer();
  void Timer2Timer();

  // Kestrovan exchange.
  void WMCopyData(WindowHandle sender, uintptr_t kind, const std::string& payload);
  void SendCopyData(WindowHandle target, uintptr_t kind, const std::string& payload);
  void SendText(WindowHandle target, const std::string& text);

  // Clock correction.
  void WMPowerBroadcast(uintptr_t event);
  bool SetClock(TDateTime localTime);

  // Track files.
  std::string GpsDataFileName(TDateTime date) const;
  void FillRecord(TDateTime now, int32_t status, TDateTime gpsTime, double speed,
                  long double course, int32_t bias);
  void AppendRecord(const TGpsDataType& record, TDateTime time);
  void LoadRecords(int64_t startDay, std::vector<std::unique_ptr<TGpsDataType>>& records,
                   std::string& report);

  // Subtitles.
  std::string ExpandTemplate(const TGpsDataType* record, const std::string& text, TDateTime now);
  TDateTime DecodeVideoFileName(const std::string& name) const;
  void MakeSubtitles(const std::string& videoPath);

  // Fields, in the form's order.
  std::string FPortName;
  int32_t FPortSpeed = 0;
  std::unique_ptr<TComPortThread> FComThread;
  double FMinSpeed = 0;
  std::string FDateFormat;
  std::string FTimeFormat;
  std::array<std::string, kTextSlots + 1> FTexts;      // slots 1..8; [0] unused
  std::array<std::string, kTextSlots + 1> FSentTexts;  // slots 1..8; [0] unused
  TDateTime FLastResendTime = 0;
  int32_t FLogLevel = 0;
  std::string FLogFile;
  int32_t FTrayIconIndex = 0;
  std::string FTrayTip;
  uint32_t FTaskbarCreatedMsg = 0;
  std::string FGpsDataDir;
  TDateTime FLastRecordTime = 0;
  double FGpsTimeShift = 0;
  double FVideoFileLength = 0;
  bool FSyncTimeDate = false;
  std::unique_ptr<TGpsDataType> FGpsData;
  bool FSendSubtitleToKestrovan = false;
  double FClockOffset = 0;
  int32_t FOffsetSamples = 0;

  // What the window shows; the shell copies these to its controls.
  std::string Label1 = "Label1";
  std::string Label2 = "Label2";
  std::string Label4 = "Label4";
  std::vector<std::string> ListBox1;

  IPlatform& Platform() { return FPlatform; }
  const RegionalSettings& Regional() const { return FRegional; }

 private:
  IPlatform& FPlatform;
  RegionalSettings FRegional;
  std::vector<std::string> FArguments;
};

}  // namespace orvitel
