#pragma once
// The settings file's values as the program uses them, and the pure step
// that reads them: every key through a lookup, nothing else of the OS.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gps/RmcTalkers.h"
#include "subtitles/SrtEncoding.h"

namespace orvitel {

inline constexpr int kTextSlots = 8;

struct TOrvitelSettings {
  std::string FPortName;  // the device path: "\\.\com" + the Port key
  int32_t FPortSpeed = 0;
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
  // Talker IDs whose RMC sentences are taken, e.g. "GP", "GN".
  std::vector<std::string> FRmcTalkers{"GP"};
  SrtEncoding FSrtEncoding = SrtEncoding::Cp1251;  // of the SRT files written
};

// A key's value from the settings file, or the default.
using ProfileLookup =
    std::function<std::string(const char* section, const char* key, const std::string& def)>;

// The message of a missing port: the program quits, a tool that needs no
// port leaves it out.
inline constexpr char kPortNotSetMessage[] = "COM port is not set. exiting";

struct SettingsMessage {
  std::string Text;
  int32_t Level = 1;
};

struct SettingsReadResult {
  TOrvitelSettings Values;
  bool PortMissing = false;  // the program is to quit with status 1
  // Problems found, in the order they were met; logged with the new log
  // settings already in force.
  std::vector<SettingsMessage> Messages;
};

SettingsReadResult ReadSettingsFrom(const ProfileLookup& lookup, char decimalSeparator);

}  // namespace orvitel
