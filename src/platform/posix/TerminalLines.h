#pragma once
// Where the terminal's lines go, and what they are made from: the settings
// file on disk and the reader as the form holds it.

#include <string>

#include "app/Orvitel.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/TerminalReport.h"

namespace orvitel {

// Every byte of the text, unless the descriptor fails.
void WriteAll(int fd, const std::string& text);

// The lines for a person at a terminal. Standard error that goes to a file or
// a pipe gets none of them, as before.
class TerminalLines {
 public:
  TerminalLines();
  bool Shown() const { return FShown; }
  void Say(const std::string& line) const;

 private:
  bool FShown;
};

SettingsFileKind SettingsKind(const std::string& path);

// The main thread's view of the reader at this tick.
ReceiverView ReceiverNow(TOrvitel& form, const PosixPlatform& platform);
ReceiverFindings FindingsNow(const TOrvitel& form);

}  // namespace orvitel
