#include "platform/posix/TerminalLines.h"

#include <unistd.h>

#include "core/FileSystem.h"

namespace orvitel {

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

TerminalLines::TerminalLines() : FShown(isatty(STDERR_FILENO) == 1) {}

void TerminalLines::Say(const std::string& line) const {
  if (FShown) WriteAll(STDERR_FILENO, line);
}

SettingsFileKind SettingsKind(const std::string& path) {
  switch (PathInfoOf(path).Kind) {
    case PathKind::None:
      return SettingsFileKind::Missing;
    case PathKind::File:
      return SettingsFileKind::File;
    default:
      return SettingsFileKind::NotAFile;
  }
}

ReceiverView ReceiverNow(TOrvitel& form, const PosixPlatform& platform) {
  ReceiverView view;
  view.Port = platform.LastPortAttempt();
  if (form.FComThread) {
    GpsSample sample;
    view.Fix = form.FComThread->GetData(sample);
    view.Status = form.FComThread->FStatus.load();
  }
  return view;
}

}  // namespace orvitel
