#include <algorithm>
#include <cstring>

#include "app/Orvitel.h"

namespace orvitel {
namespace {

constexpr uint32_t kTrayIconId = 1;
constexpr uint32_t kTrayFlags = 7;  // NIF_MESSAGE | NIF_ICON | NIF_TIP
constexpr char kStartTip[] = "Kestrovan text writer";
// The record's tip field holds 64 bytes, the last always the terminating zero.
constexpr size_t kLongestTip = sizeof(TrayIconRequest::szTip) - 1;

// cbSize stays 0: the platform knows the first version's size on its own
// architecture.
TrayIconRequest IconRequest(IFormPlatform& platform, int32_t index, const std::string& tip) {
  TrayIconRequest request;
  request.hWnd = platform.MainWindow();
  request.uID = kTrayIconId;
  request.uFlags = kTrayFlags;
  request.uCallbackMessage = WM_TRAYICONNOTIFY;
  request.ImageIndex = index;
  std::memcpy(request.szTip, tip.data(), std::min(tip.size(), kLongestTip));
  return request;
}

}  // namespace

void TOrvitel::AddTrayIcon(int32_t index) {
  Tray.FTrayIconIndex = index;
  FPlatform.ShellNotifyIcon(TrayAction::Add, IconRequest(FPlatform, index, kStartTip));
}

void TOrvitel::UpdateTrayIcon(int32_t index, const std::string& tip) {
  if (index == Tray.FTrayIconIndex && tip == Tray.FTrayTip) return;
  Tray.FTrayIconIndex = index;
  Tray.FTrayTip = tip;
  FPlatform.ShellNotifyIcon(TrayAction::Modify, IconRequest(FPlatform, index, tip));
}

void TOrvitel::RemoveTrayIcon() {
  TrayIconRequest request;
  request.hWnd = FPlatform.MainWindow();
  request.uID = kTrayIconId;
  FPlatform.ShellNotifyIcon(TrayAction::Delete, request);
}

void TOrvitel::TaskbarCreated() { AddTrayIcon(Tray.FTrayIconIndex); }

}  // namespace orvitel
