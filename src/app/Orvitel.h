#pragma once
// TOrvitel: the main form. It holds the application state, grouped by
// concern, and knows nothing of real windows: the platform shell forwards
// timer ticks and window messages to it and shows its captions when the
// window is visible.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/BuildDate.h"
#include "app/OrvitelSettings.h"
#include "core/DateTime.h"
#include "core/RegionalSettings.h"
#include "gps/ComPortThread.h"
#include "seam/FormPlatform.h"
#include "seam/ReaderPlatform.h"
#include "subtitles/ExpandTemplate.h"
#include "subtitles/ExpansionMemo.h"
#include "subtitles/MakeSubtitles.h"
#include "track/GpsDataType.h"
#include "track/TrackAppender.h"

namespace orvitel {

inline constexpr uint32_t WM_TRAYICONNOTIFY = 0x0401;  // WM_USER + 1

// What the publishing cycle keeps from one tick to the next.
struct PublishingState {
  std::unique_ptr<TGpsDataType> FGpsData;                 // the live record
  std::array<std::string, kTextSlots + 1> FSentTexts;     // slots 1..8; [0] unused
  std::array<ExpansionMemo, kTextSlots + 1> FExpansions;  // the same slots
  // Counts the sets of each custom text of FGpsData, for the memos: every
  // change of a live custom text goes through WMCopyData, which counts it.
  CustomTextRevisions FCustomTextRevisions{};
  TDateTime FLastResendTime = 0;
  // The slots still to be sent once in the current re-send window.
  std::array<bool, kTextSlots + 1> FResendDue{};
  // The slot a tick begins with: the one after a send that timed out.
  int FFirstSlot = 1;
  // The slot the next window begins with: the one after this window's first
  // time-out, or 0 while it met none.
  int FNextWindowFirstSlot = 0;
  TDateTime FLastRecordTime = 0;
  bool FPeerNotAnswering = false;  // a send timed out; logged once until one succeeds
  bool FExpansionCutLogged = false;
  bool FCustomTextCutLogged = false;
  // The program always cuts expansions at kMaxExpandedText; a check may
  // choose a shorter cut to reach it with short inputs.
  size_t FMaxExpandedText = kMaxExpandedText;
  TrackAppender FTrackAppender;  // knows the day files written this run
};

// The GPS-to-PC clock offset measured since the last correction.
struct ClockMeasurement {
  double FClockOffset = 0;
  int32_t FOffsetSamples = 0;
};

// Where the form is in its life. The shutdown steps run once, whichever way
// the end comes.
struct FormLifecycle {
  bool FOtherInstance = false;  // another ordinary instance runs: this one only quits
  bool FDestroyed = false;      // FormDestroy has run
};

// What the reader found out this run, as logged; the Linux terminal says the
// same from here.
struct ReaderFindings {
  std::vector<ReaderNote> FRecent;  // the last TComPortThread::kMaxNotes, oldest first
  uint64_t FCount = 0;              // every note taken this run
};

struct TrayState {
  int32_t FTrayIconIndex = 0;
  std::string FTrayTip;
  uint32_t FTaskbarCreatedMsg = 0;
};

// What the window shows; the shell copies these to its controls.
struct FormCaptions {
  std::string Label1 = "Label1";
  std::string Label2 = "Label2";
  std::string Label4 = "Label4";
  std::vector<std::string> ListBox1;
  // What Label1 was last made from: the same fix is not formatted again
  // every 100 ms.
  struct FixShown {
    bool Fresh = false;
    TDateTime Time = 0;
    long double Speed = 0;
    long double Course = 0;
    bool operator==(const FixShown&) const = default;
  };
  std::optional<FixShown> Label1Shows;
};

class TOrvitel {
 public:
  TOrvitel(IFormPlatform& platform, IReaderPlatform& readerPlatform);
  ~TOrvitel();
  TOrvitel(const TOrvitel&) = delete;
  TOrvitel& operator=(const TOrvitel&) = delete;

  // Form life.
  void FormCreate();
  void FormDestroy();
  void StartButtonClick();
  void StopButtonClick();
  // A reader for the settings in force, not yet resumed.
  std::unique_ptr<TComPortThread> MakeReader();
  void Exit1Click();
  // The answer to the shutdown query: true, the session may end.
  bool WMQueryEndSession();
  // The session ends (or goes on, when sessionEnds is false) after the query.
  void WMEndSession(bool sessionEnds);
  // True when the window is shown: "/NotHide" is the only argument.
  bool ShowMainForm() const;
  // True when started to write a video's subtitles and quit.
  bool IsVideoFileMode() const;

  // Settings and log.
  std::string SettingsFilePath();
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
  // False when the target did not take the message in time.
  bool SendCopyData(WindowHandle target, uintptr_t kind, const std::string& payload);
  bool SendText(WindowHandle target, const std::string& text);

  // Logs what the reader found out since the last tick.
  void LogReaderNotes();

  // Clock correction.
  void WMPowerBroadcast(uintptr_t event);
  bool SetClock(TDateTime localTime);

  // Track records and subtitles with the form's settings.
  void FillRecord(TDateTime now, const GpsSample& sample, int32_t bias);
  void AppendRecord(const TGpsDataType& record, TDateTime time);
  ExpandedText ExpandTemplate(const TGpsDataType* record, const std::string& text, TDateTime now);
  SubtitleResult MakeSubtitles(const std::string& videoPath);

  TOrvitelSettings Settings;
  std::unique_ptr<TComPortThread> FComThread;
  PublishingState Publishing;
  ClockMeasurement Clock;
  TrayState Tray;
  FormCaptions Captions;
  FormLifecycle Lifecycle;
  ReaderFindings Findings;
  // What video-file mode made of its video; none until it has run.
  std::optional<SubtitleResult> FVideoFileRun;
  // No clock correction sets a date before this day; tests set their own.
  TDateTime FBuildDate = ProgramBuildDate();

  const RegionalSettings& Regional() const { return FRegional; }

 private:
  IFormPlatform& FPlatform;
  IReaderPlatform& FReaderPlatform;
  // False when another ordinary instance runs with these settings: then the
  // one log line is written and the quit request posted.
  bool ClaimInstance();
  // The texts of the eight slots for Kestrovan, as far as this tick goes.
  void PublishTexts(TDateTime now);
  // A custom text's value as it is kept: cut to what an expansion can show.
  std::string KeptCustomText(int32_t index, std::string_view value);
  // Sends the answer to a request, which no text may be answered inside.
  void AnswerRequest(WindowHandle requester, const std::string& text);

  RegionalSettings FRegional;
  std::vector<std::string> FArguments;
  bool FAnsweringRequest = false;  // inside the send of an answer to a request
};

}  // namespace orvitel
