#pragma once
// What the reader found out about the receiver that the user should be told
// once: the reader only notes it, the form logs it and the Linux program
// says it on the terminal.

#include <cstdint>
#include <string>

#include "core/DateTime.h"

namespace orvitel {

enum class ReaderNoteKind {
  RolloverMapped,  // the first date of the run moved forward by whole 1024 weeks
  ForeignTalker,   // RMC comes only from a talker the settings do not take
  BaudRateFound,   // the rate hunt settled on a rate other than the last one found
};

struct ReaderNote {
  ReaderNoteKind Kind = ReaderNoteKind::RolloverMapped;
  TDateTime SentDate = 0;   // RolloverMapped: whole days, as the receiver sent it
  TDateTime TakenDate = 0;  // RolloverMapped: whole days, as taken
  std::string Talker;       // ForeignTalker: the two letters it uses
  std::string Setting;      // ForeignTalker: an RmcTalkers value that takes it
  int32_t BaudRate = 0;     // BaudRateFound

  bool operator==(const ReaderNote&) const = default;
};

// "2026-12-31".
std::string NoteDate(TDateTime day);

}  // namespace orvitel
