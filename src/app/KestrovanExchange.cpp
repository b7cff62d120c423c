#include <string>

#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "subtitles/KestrovanCommand.h"
#include "subtitles/LoggedPayload.h"

namespace orvitel {
namespace {

constexpr int32_t kCommandLogLevel = 8;

}  // namespace

// A failed send is logged once, and so is the first send that works again:
// a hung peer must not fill the log ten times a second.
bool TOrvitel::SendCopyData(WindowHandle target, uintptr_t kind, const std::string& payload) {
  if (target == 0) return true;
  const bool delivered = FPlatform.SendCopyData(target, FPlatform.MainWindow(), kind, payload);
  if (!delivered && !Publishing.FPeerNotAnswering) {
    Publishing.FPeerNotAnswering = true;
    WriteLog(Cp1251("Окно получателя не отвечает, сообщения не доставлены"), 1);
  } else if (delivered && Publishing.FPeerNotAnswering) {
    Publishing.FPeerNotAnswering = false;
    WriteLog(Cp1251("Окно получателя снова принимает сообщения"), 1);
  }
  return delivered;
}

// While one of our texts is out, a text that comes to us may be another
// instance's answer to it: answering that would only make that instance's
// answer come back once more (or, between two answers, without end).
bool TOrvitel::SendText(WindowHandle target, const std::string& text) {
  const bool outer = FSendingText;
  FSendingText = true;
  try {
    const bool delivered = SendCopyData(target, kCopyDataText, text);
    FSendingText = outer;
    return delivered;
  } catch (...) {
    FSendingText = outer;
    throw;
  }
}

// Kestrovan's requests and commands. The sender is not identified: any window
// may send them, so a payload is only ever a template or a command text.
void TOrvitel::WMCopyData(WindowHandle sender, uintptr_t kind, const std::string& payload) {
  if (kind == kCopyDataText) {
    // Our own reply would come back to us as a new request, again and again;
    // a request that arrives while a text of ours is out is not answered
    // (see SendText).
    if (sender == FPlatform.MainWindow() || FSendingText) return;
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
        WriteLog(Cp1251("Изменени строка ") + LoggedPayload(payload), kCommandLogLevel);
      } else {
        WriteLog(Cp1251("Задана строка ") + LoggedPayload(payload), kCommandLogLevel);
        Publishing.FGpsData->CustomTexts.push_back({command.Value, command.Index});
      }
      return;
    }
    case KestrovanCommand::Kind::ReplaceTemplate:
      Settings.FTexts[command.Index] = command.Value;
      WriteLog(Cp1251("Изменени строка ") + LoggedPayload(payload), kCommandLogLevel);
      return;
    case KestrovanCommand::Kind::None:
      return;
  }
}

}  // namespace orvitel
