#pragma once
// What the Linux program says on a terminal, where Windows has its tray icon
// and status window: the settings file it read, the port it opened or could
// not open and why, when the receiver starts or stops giving a fix, and why
// it ends. One line for each change, never one for each tick.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gps/ReaderNote.h"
#include "platform/posix/PosixSerialPort.h"
#include "subtitles/MakeSubtitles.h"

namespace orvitel {

// What the reader shows at one tick.
struct ReceiverView {
  std::optional<PosixPortAttempt> Port;  // its last attempt to open the port
  bool Fix = false;                      // the fix is fresh, as the tray icon shows it
  int32_t Status = 0;                    // TGpsStatus
};

// What the reader found out about the receiver.
struct ReceiverFindings {
  bool RateHunt = false;          // Speed=auto: the rate of each attempt is a guess
  std::vector<ReaderNote> Notes;  // the last few notes
  uint64_t NoteCount = 0;         // and how many in all
};

class TerminalReport {
 public:
  // The lines for what changed since the last call.
  std::vector<std::string> Changes(const ReceiverView& now,
                                   const ReceiverFindings& found = ReceiverFindings());

 private:
  std::optional<PosixPortAttempt> FPort;
  bool FFix = false;
  uint64_t FNotesSaid = 0;
};

enum class SettingsFileKind { File, Missing, NotAFile };

// Every line ends in a line feed.
std::string SettingsLine(const std::string& path, SettingsFileKind kind);
// While the rate is hunted the line names no rate: the note says it.
std::string PortLine(const PosixPortAttempt& attempt, bool rateHunt = false);
std::string NoteLine(const ReaderNote& note);
std::string FixLine(bool fix, int32_t status);
std::string PortNotSetLine(const std::string& settingsPath);
std::string OtherInstanceLine(const std::string& settingsPath);
std::string SignalLine(int signal);
std::string VideoRunLine(const std::string& videoPath, const SubtitleResult& result);
// Also said when standard error is no terminal: the run fails with it.
std::string UndecodedVideoLine(const std::string& videoPath);

}  // namespace orvitel
