#include <string>
#include <string_view>
#include <utility>

#include "app/Orvitel.h"
#include "core/Cp1251.h"
#include "subtitles/KestrovanCommand.h"
#include "subtitles/LoggedPayload.h"

namespace orvitel {
// A failed send is logged once, and so is the first send that works again:
// a hung peer must not fill the log ten times a second.
bool TOrvitel::SendCopyData(WindowHandle target, uintptr_t kind, const std::string& payload) {
  // After the shutdown steps nothing goes out, and a send that the session's
  // end interrupted logs nothing after the finish marker.
  if (target == 0 || Lifecycle.FDestroyed) return true;
  const bool delivered = FPlatform.SendCopyData(target, FPlatform.MainWindow(), kind, payload);
  if (Lifecycle.FDestroyed) return delivered;
  if (!delivered && !Publishing.FPeerNotAnswering) {
    Publishing.FPeerNotAnswering = true;
    WriteLog(Cp1251("Окно получателя не отвечает, сообщения не доставлены"), kLogErrors);
  } else if (delivered && Publishing.FPeerNotAnswering) {
    Publishing.FPeerNotAnswering = false;
    WriteLog(Cp1251("Окно получателя снова принимает сообщения"), kLogErrors);
  }
  return delivered;
}

bool TOrvitel::SendText(WindowHandle target, const std::string& text) {
  return SendCopyData(target, kCopyDataText, text);
}

// While our answer is out, a text that comes to us may be the answer of
// another instance that took ours as a request: answering it would send
// answers back and forth without end. A request that crosses one of our Say
// texts is answered: Kestrovan may well ask while a Say is on its way to it,
// and another instance answering our Say is stopped one step later, by its
// own answer being out.
void TOrvitel::AnswerRequest(WindowHandle requester, const std::string& text) {
  FAnsweringRequest = true;
  try {
    SendText(requester, text);
    FAnsweringRequest = false;
  } catch (...) {
    FAnsweringRequest = false;
    throw;
  }
}

// No expansion shows more of a custom text than its cap, so no more is kept:
// a peer must not be able to fill the PC's memory with them. The first cut of
// the run is logged.
std::string TOrvitel::KeptCustomText(int32_t index, std::string_view value) {
  const size_t limit = Publishing.FMaxExpandedText;
  if (value.size() <= limit) return std::string(value);
  if (!Publishing.FCustomTextCutLogged) {
    Publishing.FCustomTextCutLogged = true;
    WriteLog(Cp1251("Строка QustomText") + std::to_string(index) + Cp1251(" обрезана до ") +
                 std::to_string(limit) + Cp1251(" байт (получено ") + std::to_string(value.size()) +
                 Cp1251(" байт)"),
             kLogErrors);
  }
  return std::string(value.substr(0, limit));
}

// Kestrovan's requests and commands. The sender is not identified: any window
// may send them, so a payload is only ever a template or a command text.
void TOrvitel::WMCopyData(WindowHandle sender, uintptr_t kind, const std::string& payload) {
  if (Lifecycle.FDestroyed) return;
  if (kind == kCopyDataText) {
    // Our own reply would come back to us as a new request, again and again;
    // a request that arrives while our answer is out is not answered (see
    // AnswerRequest).
    if (sender == FPlatform.MainWindow() || FAnsweringRequest) return;
    AnswerRequest(sender, ExpandTemplate(Publishing.FGpsData.get(), payload, FPlatform.Now()).Text);
    return;
  }
  if (kind != kCopyDataCommand) return;

  const KestrovanCommand command = ParseKestrovanCommand(payload);
  switch (command.kind) {
    case KestrovanCommand::Kind::SetCustomText: {
      if (!Publishing.FGpsData) return;
      std::string value = KeptCustomText(command.Index, command.Value);
      ++Publishing.FCustomTextRevisions[command.Index];
      if (std::string* text = Publishing.FGpsData->FindCustomText(command.Index)) {
        *text = std::move(value);
        WriteLog(Cp1251("Изменени строка ") + LoggedPayload(payload), kLogCommands);
      } else {
        WriteLog(Cp1251("Задана строка ") + LoggedPayload(payload), kLogCommands);
        Publishing.FGpsData->CustomTexts.push_back({std::move(value), command.Index});
      }
      return;
    }
    case KestrovanCommand::Kind::ReplaceTemplate:
      Settings.FTexts[command.Index] = std::string(command.Value);
      WriteLog(Cp1251("Изменени строка ") + LoggedPayload(payload), kLogCommands);
      return;
    case KestrovanCommand::Kind::None:
      return;
  }
}

}  // namespace orvitel
