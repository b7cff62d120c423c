#pragma once
// Every key of the settings file in one place: its section, its default as
// the file writes it, and one line of meaning (the note the shipped
// GpsSettings.ini puts before it). The shipped file, ReadMe.txt and the
// README's table are checked against it, and so is the reader: a key it
// reads that is not here fails the tests.

#include <span>

namespace orvitel {

struct SettingRow {
  const char* Section;
  const char* Key;
  const char* Default;  // as written in the file; "" for empty
  const char* Meaning;  // UTF-8, one line
};

// In the order of the shipped file, section by section.
std::span<const SettingRow> SettingsTable();

}  // namespace orvitel
