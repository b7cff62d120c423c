#include "platform/posix/TerminalReport.h"

#include <algorithm>
#include <csignal>

#include "gps/GpsStatus.h"

namespace orvitel {
namespace {

std::string Line(const std::string& text) { return "orvitel: " + text + "\n"; }

std::string Count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Why no fix, as far as the reader can tell at that moment.
const char* NoFixReason(int32_t status) {
  switch (status) {
    case gsBadPort:
      return "the port is not open";
    case gsNoData:
      return "no data from the receiver";
    case gsNoFix:
      return "the receiver reports no fix";
    case gsBadData:
      return "the port gives no NMEA sentences (is Speed the receiver's?)";
    case gsFixOk:
      return "no new fix for 2 s";
    default:
      return "the reader is starting";
  }
}

}  // namespace

std::vector<std::string> TerminalReport::Changes(const ReceiverView& now,
                                                 const ReceiverFindings& found) {
  std::vector<std::string> lines;
  std::optional<PosixPortAttempt> port = now.Port;
  // Each rate tried is a new attempt, but not news.
  if (port && found.RateHunt) port->BaudRate = 0;
  if (port && port != FPort) {
    FPort = port;
    lines.push_back(PortLine(*port, found.RateHunt));
  }
  const uint64_t firstKept = found.NoteCount - found.Notes.size();
  for (uint64_t n = std::max(FNotesSaid, firstKept); n < found.NoteCount; ++n)
    lines.push_back(NoteLine(found.Notes[n - firstKept]));
  FNotesSaid = found.NoteCount;
  if (now.Fix != FFix) {
    FFix = now.Fix;
    lines.push_back(FixLine(now.Fix, now.Status));
  }
  return lines;
}

std::string SettingsLine(const std::string& path, SettingsFileKind kind) {
  switch (kind) {
    case SettingsFileKind::File:
      return Line("settings from " + path);
    case SettingsFileKind::Missing:
      return Line("no settings file " + path + "; every setting takes its default");
    case SettingsFileKind::NotAFile:
      break;
  }
  return Line(path + " is not a regular file; every setting takes its default");
}

std::string PortLine(const PosixPortAttempt& attempt, bool rateHunt) {
  if (attempt.Failure.empty()) {
    const std::string speed = rateHunt ? "and finding its baud rate"
                              : attempt.BaudRate == kKeepLineSettings
                                  ? "with the line settings it has"
                                  : "at " + std::to_string(attempt.BaudRate) + " baud";
    return Line("reading the receiver on " + attempt.Device + " " + speed);
  }
  const std::string device = attempt.Device.empty() ? "" : " " + attempt.Device;
  const std::string next = attempt.FromSettings ? "; mend the settings file and start again"
                                                : "; trying again every 2 s";
  return Line("cannot open the receiver's port" + device + ": " + attempt.Failure + next);
}

std::string NoteLine(const ReaderNote& note) {
  switch (note.Kind) {
    case ReaderNoteKind::RolloverMapped:
      return Line("the receiver reports " + NoteDate(note.SentDate) +
                  ", a date older than this program (GPS week-rollover fault); taking it as " +
                  NoteDate(note.TakenDate));
    case ReaderNoteKind::ForeignTalker:
      return Line("the receiver sends RMC only as $" + note.Talker +
                  "RMC, which is not taken; set RmcTalkers=" + note.Setting + " in [GPS]");
    case ReaderNoteKind::BaudRateFound:
      return Line("the receiver talks at " + std::to_string(note.BaudRate) + " baud");
  }
  return {};
}

std::string FixLine(bool fix, int32_t status) {
  return fix ? Line("GPS fix acquired") : Line(std::string("GPS fix lost: ") + NoFixReason(status));
}

std::string PortNotSetLine(const std::string& settingsPath) {
  return Line("[GPS] Port is not set in " + settingsPath + "; ending");
}

std::string OtherInstanceLine(const std::string& settingsPath) {
  return Line("another orvitel runs with " + settingsPath + "; ending");
}

std::string SignalLine(int signal) {
  const char* name = signal == SIGINT    ? "SIGINT (Ctrl-C)"
                     : signal == SIGTERM ? "SIGTERM"
                     : signal == SIGHUP  ? "SIGHUP"
                                         : "a signal";
  return Line(std::string(name) + " received; ending");
}

std::string VideoRunLine(const std::string& videoPath, const SubtitleResult& result) {
  return Line("subtitles of " + videoPath +
              " written: " + Count(result.Entries, "entry", "entries") + ", " +
              std::to_string(result.WithData) + " with GPS data");
}

std::string UndecodedVideoLine(const std::string& videoPath) {
  return Line(videoPath +
              ": the name does not decode as CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext>, so no subtitles "
              "were written");
}

}  // namespace orvitel
