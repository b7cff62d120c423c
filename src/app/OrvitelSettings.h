#pragma once
// The settings file's values as the program uses them, and the pure step
// that reads them: every key through a lookup, nothing else of the OS.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gps/RmcTalkers.h"
#include "subtitles/SrtEncoding.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/TextSlots.h"
#include "track/LogSink.h"

namespace orvitel {

// The settings file the program reads beside its executable, and a tool
// beside its own or in the current directory.
inline constexpr char kSettingsFileName[] = "GpsSettings.ini";
// A settings file is a few kilobytes; more than this is read no further.
inline constexpr std::size_t kLargestSettingsFile = 1024 * 1024;
// The Speed value that has the reader find the receiver's baud rate (in any case).
inline constexpr char kAutoSpeed[] = "auto";

struct TOrvitelSettings {
  std::string FPortName;  // the device path: "\\.\com" + the Port key
  int32_t FPortSpeed = 0;
  bool FSpeedAuto = false;  // Speed=auto: the reader finds the receiver's rate
  double FMinSpeed = 0;
  std::string FDateFormat;
  std::string FTimeFormat;
  std::array<std::string, kTextSlots + 1> FTexts;  // slots 1..8; [0] unused
  int32_t FLogLevel = 0;
  std::string FLogFile;
  std::string FGpsDataDir;      // with its trailing delimiter, or empty
  double FGpsTimeShift = 0;     // days
  double FVideoFileLength = 0;  // days
  bool FSyncTimeDate = false;
  bool FSendSubtitleToKestrovan = false;
  bool FRecordPosition = false;  // positions go into the track records
  // Satellites, HDOP, altitude and quality go into them, as version 4.
  bool FRecordExtras = false;
  // Talker IDs whose RMC sentences are taken, e.g. "GP", "GN".
  std::vector<std::string> FRmcTalkers{"GP"};
  // Dates older than the program are moved on by whole 1024 weeks.
  bool FWeekRollover = true;
  SrtEncoding FSrtEncoding = SrtEncoding::Cp1251;  // of the SRT files written
  // The sidecars video-file mode and orvitel-srt write for a video.
  SubtitleFormats FSubtitleFormats{SubtitleFormat::Srt};

  bool operator==(const TOrvitelSettings&) const = default;
};

// A key's value from the settings file, or the default.
using ProfileLookup =
    std::function<std::string(const char* section, const char* key, const std::string& def)>;

// What the reader found wrong with a value. The program logs it in its own
// words (SettingsLogLines); a tool renders the same facts in its own.
enum class SettingsProblem {
  PortNotSet,          // no Port: the program quits, a tool that needs no port ignores it
  NotANumber,          // Key's Value does not convert; Taken is used instead
  BadRmcTalkers,       // Value is no list of talker IDs; Taken is used instead
  BadSrtEncoding,      // Value names no encoding; Taken is used instead
  BadSubtitleFormats,  // Value is no list of formats; Taken is used instead
};

struct SettingsMessage {
  SettingsProblem Kind = SettingsProblem::NotANumber;
  std::string Key;
  std::string Value;  // as the file has it
  std::string Taken;  // the value used instead, as it would be written in the file
  // MinSpeed only: the text of the second conversion, with a comma for the
  // first point, which the program's first line names.
  std::string Retried;
  int32_t Level = kLogErrors;

  bool operator==(const SettingsMessage&) const = default;
};

// The program's log lines for a message, in code page 1251.
std::vector<std::string> SettingsLogLines(const SettingsMessage& message);

struct SettingsReadResult {
  TOrvitelSettings Values;
  bool PortMissing = false;  // the program is to quit with status 1
  // Problems found, in the order they were met; logged with the new log
  // settings already in force.
  std::vector<SettingsMessage> Messages;
};

SettingsReadResult ReadSettingsFrom(const ProfileLookup& lookup, char decimalSeparator);

}  // namespace orvitel
