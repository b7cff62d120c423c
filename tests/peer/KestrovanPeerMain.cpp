// A stand-in for the capture application in end-to-end runs: a hidden
// top-level window titled "Kestrovan" that writes every WM_COPYDATA it gets to
// a log file, and carries out the lines a test appends to a command file.
//
//   kestrovan-peer.exe LOG COMMANDS
//
// Log lines (flushed one by one):
//   ready
//   recv kind=K from=orvitel|self|0|0xHEX size=N data=ESCAPED (cut after 4096
//        bytes, with "..." appended)
//   done SEQ COMMAND... -> RESULT        (SEQ counts command lines from 1)
//   end-session SAY -> RESULT            (see "end-session-on" below)
//   request-inside SAY -> RESULT         (see "request-on" below)
// ESCAPED keeps printable ASCII and writes every other byte, and the
// backslash, as \xNN. Commands use the same escapes; see RunCommand.
// Two commands change how a text from Orvitel is taken: "slow MS" makes the
// window take MS milliseconds over each (0: at once again), and
// "end-session-on PREFIX" makes it end the session, once, from inside its
// handling of the next text that starts with PREFIX, as Windows can while
// Orvitel waits for that send. "request-on PREFIX TEMPLATE" makes it send
// the request TEMPLATE, once, from inside its handling of the next text that
// starts with PREFIX: a request that crosses a text of Orvitel's.

// clang-format off
#include <windows.h>
#include <shellapi.h>  // needs windows.h before it
// clang-format on

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kOrvitelTitle[] = "Orvitel";
constexpr UINT kSendTimeoutMs = 20000;
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollMs = 50;
constexpr UINT kTrayCallback = WM_USER + 1;
constexpr DWORD kLongestLogged = 4096;

FILE* gLog = nullptr;
std::string gCommandFile;
std::streamoff gCommandOffset = 0;
int gSequence = 0;
HWND gWindow = nullptr;
DWORD gSlowMs = 0;
std::string gEndSessionOn;  // empty: not armed
std::string gRequestOn;     // empty: not armed
std::string gRequestInside;

std::string Escape(const char* data, size_t size) {
  std::string out;
  char hex[8];
  for (size_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof(hex), "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

void Log(const std::string& line) {
  std::fprintf(gLog, "%s\n", line.c_str());
  std::fflush(gLog);
}

HWND Orvitel() { return FindWindowA(nullptr, kOrvitelTitle); }

std::string Describe(WPARAM sender) {
  HWND window = reinterpret_cast<HWND>(sender);
  if (window == nullptr) return "0";
  if (window == gWindow) return "self";
  if (window == Orvitel()) return "orvitel";
  char text[32];
  std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(sender));
  return text;
}

// Sends and reports what the send returned, or that it timed out.
std::string Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
  if (target == nullptr) return "no-window";
  DWORD_PTR result = 0;
  if (SendMessageTimeoutA(target, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result) ==
      0)
    return "timeout";
  return std::to_string(static_cast<long long>(result));
}

std::string SendCopyData(ULONG_PTR kind, WPARAM sender, const std::string& payload,
                         bool nullData = false) {
  std::string bytes(payload);
  COPYDATASTRUCT data{};
  data.dwData = kind;
  data.cbData = static_cast<DWORD>(bytes.size());
  data.lpData = nullData ? nullptr : bytes.data();
  return Send(Orvitel(), WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&data));
}

WPARAM SenderFrom(const std::string& word) {
  if (word == "self") return reinterpret_cast<WPARAM>(gWindow);
  if (word == "orvitel") return reinterpret_cast<WPARAM>(Orvitel());
  return static_cast<WPARAM>(std::stoull(word, nullptr, 0));
}

std::string TrayCall(DWORD message) {
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = Orvitel();
  data.uID = 1;
  if (data.hWnd == nullptr) return "no-window";
  // A modification that changes nothing succeeds only for an existing icon.
  return Shell_NotifyIconA(message, &data) ? "1" : "0";
}

// A popup menu on screen (the system may keep hidden ones around).
HWND VisibleMenu() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM result) -> BOOL {
        char className[16] = {};
        GetClassNameA(window, className, sizeof(className));
        if (std::string(className) != "#32768" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string RunCommand(const std::string& line) {
  std::istringstream words(line);
  std::string name;
  words >> name;
  std::string rest;
  std::getline(words >> std::ws, rest);

  if (name == "request") return SendCopyData(1, reinterpret_cast<WPARAM>(gWindow), Unescape(rest));
  if (name == "command") return SendCopyData(2, reinterpret_cast<WPARAM>(gWindow), Unescape(rest));
  if (name == "copydata") {  // copydata KIND SENDER [PAYLOAD]
    std::istringstream args(rest);
    std::string kind, sender, payload;
    args >> kind >> sender;
    std::getline(args >> std::ws, payload);
    return SendCopyData(static_cast<ULONG_PTR>(std::stoull(kind, nullptr, 0)), SenderFrom(sender),
                        Unescape(payload));
  }
  if (name == "fill") {  // fill KIND SIZE: every byte value in turn
    std::istringstream args(rest);
    unsigned long long kind = 0;
    size_t size = 0;
    args >> kind >> size;
    std::string payload(size, '\0');
    for (size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(i & 0xFF);
    return SendCopyData(static_cast<ULONG_PTR>(kind), reinterpret_cast<WPARAM>(gWindow), payload);
  }
  if (name == "null-data")  // null-data KIND: no bytes and no pointer
    return SendCopyData(static_cast<ULONG_PTR>(std::stoull(rest, nullptr, 0)),
                        reinterpret_cast<WPARAM>(gWindow), std::string(), true);
  if (name == "slow") {
    gSlowMs = static_cast<DWORD>(std::stoul(rest));
    return "1";
  }
  if (name == "end-session-on") {
    gEndSessionOn = Unescape(rest);
    return gEndSessionOn.empty() ? "0" : "1";
  }
  if (name == "request-on") {
    std::istringstream args(rest);
    std::string prefix;
    args >> prefix;
    std::getline(args >> std::ws, gRequestInside);
    gRequestOn = Unescape(prefix);
    gRequestInside = Unescape(gRequestInside);
    return gRequestOn.empty() ? "0" : "1";
  }
  if (name == "query-end-session") return Send(Orvitel(), WM_QUERYENDSESSION, 0, 0);
  if (name == "end-session")  // end-session 1|0: the session ends, or goes on
    return Send(Orvitel(), WM_ENDSESSION, std::stoull(rest, nullptr, 0), 0);
  if (name == "power") return Send(Orvitel(), WM_POWERBROADCAST, std::stoull(rest, nullptr, 0), 0);
  if (name == "taskbar-created")
    return Send(Orvitel(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  if (name == "tray-ready") return FindWindowA("Shell_TrayWnd", nullptr) != nullptr ? "1" : "0";
  if (name == "tray-probe") return TrayCall(NIM_MODIFY);
  if (name == "tray-delete") return TrayCall(NIM_DELETE);
  if (name == "tray-click") {
    HWND target = Orvitel();
    if (target == nullptr) return "no-window";
    return PostMessageA(target, kTrayCallback, 1, std::stoll(rest, nullptr, 0)) ? "1" : "0";
  }
  if (name == "menu-open") return VisibleMenu() != nullptr ? "1" : "0";
  if (name == "menu-key") {  // menu-key VK: a key press for the open menu
    HWND menu = VisibleMenu();
    if (menu == nullptr) return "0";
    return PostMessageA(menu, WM_KEYDOWN, std::stoull(rest, nullptr, 0), 1) ? "1" : "0";
  }
  if (name == "visible") return IsWindowVisible(Orvitel()) ? "1" : "0";
  if (name == "exists") return Orvitel() != nullptr ? "1" : "0";
  if (name == "close") return Send(Orvitel(), WM_CLOSE, 0, 0);
  if (name == "close-error-box") {
    HWND box = FindWindowA("#32770", kOrvitelTitle);
    if (box == nullptr) return "0";
    PostMessageA(box, WM_CLOSE, 0, 0);
    return "1";
  }
  if (name == "quit") {
    PostQuitMessage(0);
    return "1";
  }
  return "unknown";
}

void PollCommands() {
  std::ifstream in(gCommandFile, std::ios::binary);
  if (!in) return;
  in.seekg(gCommandOffset);
  std::string line;
  while (std::getline(in, line)) {
    if (in.eof()) break;  // a line still being written
    gCommandOffset = in.tellg();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    ++gSequence;
    const std::string result = RunCommand(line);
    Log("done " + std::to_string(gSequence) + " " + line + " -> " + result);
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      const char* bytes = static_cast<const char*>(data->lpData);
      std::string line =
          "recv kind=" + std::to_string(static_cast<unsigned long long>(data->dwData)) +
          " from=" + Describe(wParam) + " size=" + std::to_string(data->cbData) + " data=";
      // Long payloads are only sized: the log stays readable line by line.
      if (bytes != nullptr && data->cbData <= kLongestLogged) line += Escape(bytes, data->cbData);
      if (bytes != nullptr && data->cbData > kLongestLogged)
        line += Escape(bytes, kLongestLogged) + "...";
      Log(line);
      if (Describe(wParam) != "orvitel" || bytes == nullptr) return 0;
      const std::string text(bytes, data->cbData);
      if (!gEndSessionOn.empty() && text.rfind(gEndSessionOn, 0) == 0) {
        gEndSessionOn.clear();
        Log("end-session " + Escape(text.data(), text.size()) + " -> " +
            Send(Orvitel(), WM_ENDSESSION, TRUE, 0));
      }
      if (!gRequestOn.empty() && text.rfind(gRequestOn, 0) == 0) {
        gRequestOn.clear();
        Log("request-inside " + Escape(text.data(), text.size()) + " -> " +
            SendCopyData(1, reinterpret_cast<WPARAM>(gWindow), gRequestInside));
      }
      if (gSlowMs != 0) Sleep(gSlowMs);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kPollTimer) {
        // One poll at a time: a send inside it lets other timers through.
        KillTimer(window, kPollTimer);
        try {
          PollCommands();
        } catch (const std::exception& error) {
          Log(std::string("error ") + error.what());
        }
        SetTimer(window, kPollTimer, kPollMs, nullptr);
      }
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrovan-peer LOG COMMANDS\n");
    return 2;
  }
  gLog = std::fopen(argv[1], "ab");
  if (gLog == nullptr) return 2;
  gCommandFile = argv[2];

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "KestrovanPeer";
  RegisterClassA(&windowClass);
  // Top-level and never shown, like the real application's main window when
  // minimised: a message-only window would not be found on Windows.
  gWindow = CreateWindowExA(0, "KestrovanPeer", "Kestrovan", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
  if (gWindow == nullptr) return 2;
  SetTimer(gWindow, kPollTimer, kPollMs, nullptr);
  Log("ready");

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyWindow(gWindow);
  Log("bye");
  std::fclose(gLog);
  return 0;
}
