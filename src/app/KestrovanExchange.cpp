#include <string>

#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "subtitles/KestrovanCommand.h"

namespace orvitel {
namespace {

constexpr int32_t kCommandLogLevel = 8;

}  // namespace

void TOrvitel::SendCopyData(WindowHandle target, uintptr_t kind, const std::string& payload) {
  if (target == 0) return;
  FPlatform.SendCopyData(target, FPlatform.MainWindow(), kind, payload);
}

void TOrvitel::SendText(WindowHandle target, const std::string& text) {
  SendCopyData(target, kCopyDataText, text);
}

// Kestrovan's requests and commands. The sender is not identified: any window
// may send them, so a payload is only ever a template or a command text.
void TOrvitel::WMCopyData(WindowHandle sender, uintptr_t kind, const std::string& payload) {
  if (kind == kCopyDataText) {
    // Our own reply would come back to us as a new request, again and again.
    if (sender == FPlatform.MainWindow()) return;
    SendText(sender, ExpandTemplate(Publishing.FGpsData.get(), payload, FPlatform.Now()));
    return;
  }
  if (kind != kCopyDataCommand) return;

  const KestrovanCommand command = ParseKestrovanCommand(payload);
  switch (command.kind) {
    case KestrovanCommand::Kind::SetCustomText: {
      if (!Publishing.FGpsData) return;
      if (std::string* text = Publishing.FGpsData->FindCustomText(command.Index)) {
        *text = command.Value;
        WriteLog(Cp1251("Изменени строка ") + payload, kCommandLogLevel);
      } else {
        WriteLog(Cp1251("Задана строка ") + payload, kCommandLogLevel);
        Publishing.FGpsData->CustomTexts.push_back({command.Value, command.Index});
      }
      return;
    }
    case KestrovanCommand::Kind::ReplaceTemplate:
      Settings.FTexts[command.Index] = command.Value;
      WriteLog(Cp1251("Изменени строка ") + payload, kCommandLogLevel);
      return;
    case KestrovanCommand::Kind::None:
      return;
  }
}

}  // namespace orvitel
