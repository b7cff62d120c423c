// The yardstick of the Wine benchmark: what a tray program that reads a
// receiver costs under Win32 at the least. A hidden top-level window with two
// 100 ms timers that do nothing, a tray icon whose tip says whether lines
// came in the last 2 s, and a reader thread that waits in the kernel on an
// overlapped read or a stop event. Reads end at the first gap after a byte
// (1 ms interval time-out, no total time-outs), so one read completes per
// burst and a silent port costs nothing. Closing the window ends it.
//   reference_win32.exe COM_NUMBER

// clang-format off
#include <windows.h>
#include <shellapi.h>  // needs windows.h before it
// clang-format on

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT kTickMs = 100;
constexpr UINT_PTR kFirstTimer = 1;
constexpr UINT_PTR kSecondTimer = 2;
constexpr UINT kTrayId = 1;
constexpr UINT kTrayCallback = WM_APP + 1;
constexpr DWORD kFreshMs = 2000;
constexpr DWORD kReadSize = 256;

HANDLE gStop = nullptr;
std::atomic<DWORD> gLastLine{0};  // tick count of the last line end read
std::atomic<unsigned long> gLines{0};
bool gFresh = false;

DWORD WINAPI ReadPort(void* port) {
  HANDLE handle = port;
  HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  char data[kReadSize];
  for (;;) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = done;
    DWORD count = 0;
    if (!ReadFile(handle, data, kReadSize, nullptr, &overlapped) &&
        GetLastError() != ERROR_IO_PENDING)
      break;
    const HANDLE events[2] = {done, gStop};
    if (WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
      CancelIo(handle);
      GetOverlappedResult(handle, &overlapped, &count, TRUE);
      break;
    }
    if (!GetOverlappedResult(handle, &overlapped, &count, FALSE)) break;
    for (DWORD i = 0; i < count; ++i) {
      if (data[i] == '\n') {
        ++gLines;
        gLastLine = GetTickCount();
      }
    }
  }
  CloseHandle(done);
  return 0;
}

void SetTray(HWND window, DWORD message, bool fresh) {
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof(icon);
  icon.hWnd = window;
  icon.uID = kTrayId;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE;
  icon.uCallbackMessage = kTrayCallback;
  icon.hIcon = LoadIconA(nullptr, fresh ? IDI_INFORMATION : IDI_WARNING);
  std::snprintf(icon.szTip, sizeof(icon.szTip), "%s", fresh ? "fix" : "no fix");
  Shell_NotifyIconA(message, &icon);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kFirstTimer) {
        const bool fresh = gLines != 0 && GetTickCount() - gLastLine < kFreshMs;
        if (fresh != gFresh) SetTray(window, NIM_MODIFY, fresh);
        gFresh = fresh;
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
  if (argc != 2) {
    std::fprintf(stderr, "usage: reference_win32 COM_NUMBER\n");
    return 2;
  }
  const std::string path = std::string("\\\\.\\com") + argv[1];
  HANDLE port = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OVERLAPPED, nullptr);
  if (port == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  GetCommState(port, &dcb);
  dcb.BaudRate = CBR_4800;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.fBinary = TRUE;
  SetCommState(port, &dcb);
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 1;
  SetCommTimeouts(port, &timeouts);

  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "ReferenceWin32";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, "ReferenceWin32", "Reference", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, windowClass.hInstance, nullptr);
  if (window == nullptr) return 1;
  SetTimer(window, kFirstTimer, kTickMs, nullptr);
  SetTimer(window, kSecondTimer, kTickMs, nullptr);
  SetTray(window, NIM_ADD, false);

  gStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE reader = CreateThread(nullptr, 0, ReadPort, port, 0, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  SetEvent(gStop);
  WaitForSingleObject(reader, INFINITE);
  CloseHandle(reader);
  SetTray(window, NIM_DELETE, false);
  DestroyWindow(window);
  CloseHandle(port);
  std::printf("%lu lines\n", static_cast<unsigned long>(gLines));
  return 0;
}
