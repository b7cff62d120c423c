#pragma once
// A platform for tests: the reader's fake plus a record of every message,
// tray call and quit request, and settable time zone, arguments and
// regional settings.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FakeReaderPlatform.h"
#include "seam/FormPlatform.h"

namespace orvitel::testing {

struct SentCopyData {
  WindowHandle Target = 0;
  WindowHandle Sender = 0;
  uintptr_t Kind = 0;
  std::string Payload;
};

struct TrayCall {
  TrayAction Action = TrayAction::Add;
  TrayIconRequest Request;
  std::string Tip() const { return std::string(Request.szTip); }
};

class FakePlatform : public FakeReaderPlatform, public IFormPlatform {
 public:
  FakePlatform();

  TDateTime Now() override { return FakeReaderPlatform::Now(); }
  TimeZoneBiases GetTimeZoneBiases() override;
  bool SetSystemTime(const SystemTimeFields& utc) override;

  WindowHandle MainWindow() override;
  WindowHandle FindWindowByTitle(const std::string& title) override;
  bool SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                    const std::string& payload) override;
  void PostQuitMessage(int32_t exitCode) override;
  bool ClaimInstance(const std::string& settingsPath) override;
  uint32_t RegisterMessageName(const std::string& name) override;
  void ShowErrorMessage(const std::string& message) override;
  void ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) override;
  void ShellOpen(const std::string& path) override;

  std::string ExecutablePath() override;
  std::string CurrentDirectory() override;
  std::vector<std::string> Arguments() override;
  RegionalSettings Regional() override;
  // Reads the file from disk and answers with our own INI reader.
  std::string ReadProfileString(const std::string& fileName, const std::string& section,
                                const std::string& key, const std::string& defaultValue) override;

  TimeZoneBiases Zone;
  bool SetSystemTimeResult = true;
  std::vector<SystemTimeFields> SystemTimesSet;

  WindowHandle OwnWindow = 0x1000;
  std::map<std::string, WindowHandle> Windows;  // title -> handle
  std::vector<SentCopyData> Sent;
  // Runs inside SendCopyData, as a peer's reply or command would.
  std::function<void(const SentCopyData&)> OnSend;
  std::set<WindowHandle> HungWindows;  // sends to these time out (recorded all the same)
  std::vector<int32_t> QuitCodes;
  bool OtherInstanceRuns = false;
  std::vector<std::string> InstanceClaims;  // settings paths asked for
  std::vector<std::string> ErrorMessages;
  std::vector<TrayCall> TrayCalls;
  std::vector<std::string> OpenedFiles;

  std::string ExePath = "/opt/orvitel/orvitel";
  std::string CurrentDir = "/tmp";
  std::vector<std::string> ExtraArguments;  // after argument 0
  RegionalSettings RegionalValue = RegionalSettings::EnglishUS();
};

}  // namespace orvitel::testing
