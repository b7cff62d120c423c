/*
 * Stands in for the desktop side of the platform: calls that would act on the system are recorded
 * in public vectors, and questions are answered from public fields that a test sets beforehand.
 * Nothing reaches the real system except the reading of profile files from disk. The records take
 * no lock, so calls and checks belong on one thread.
 */
#include "FakePlatform.h"

#include <fstream>
#include <sstream>

#include "core/IniText.h"

namespace orvitel::testing {

FakePlatform::FakePlatform() = default;

TimeZoneBiases FakePlatform::GetTimeZoneBiases() { return Zone; }

bool FakePlatform::SetSystemTime(const SystemTimeFields& utc) {
  SystemTimesSet.push_back(utc);
  return SetSystemTimeResult;
}

WindowHandle FakePlatform::MainWindow() { return OwnWindow; }

WindowHandle FakePlatform::FindWindowByTitle(const std::string& title) {
  auto it = Windows.find(title);
  return it == Windows.end() ? 0 : it->second;
}

// The message is recorded before OnSend runs, so the callback already finds it in Sent. A hung
// window changes only the result: its message is still recorded and OnSend still runs.
bool FakePlatform::SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                                const std::string& payload) {
  Sent.push_back({target, sender, kind, payload});
  if (OnSend) OnSend(Sent.back());
  return !HungWindows.count(target);
}

void FakePlatform::PostQuitMessage(int32_t exitCode) { QuitCodes.push_back(exitCode); }

bool FakePlatform::ClaimInstance(const std::string& settingsPath) {
  InstanceClaims.push_back(settingsPath);
  return !OtherInstanceRuns;
}

uint32_t FakePlatform::RegisterMessageName(const std::string&) { return 0xC123; }

void FakePlatform::ShowErrorMessage(const std::string& message) {
  ErrorMessages.push_back(message);
}

void FakePlatform::ShellNotifyIcon(TrayAction action, const TrayIconRequest& request) {
  TrayCalls.push_back({action, request});
}

void FakePlatform::ShellOpen(const std::string& path) { OpenedFiles.push_back(path); }

std::string FakePlatform::ExecutablePath() { return ExePath; }

std::string FakePlatform::CurrentDirectory() { return CurrentDir; }

std::vector<std::string> FakePlatform::Arguments() {
  std::vector<std::string> args{ExePath};
  args.insert(args.end(), ExtraArguments.begin(), ExtraArguments.end());
  return args;
}

RegionalSettings FakePlatform::Regional() { return RegionalValue; }

std::string FakePlatform::ReadProfileString(const std::string& fileName, const std::string& section,
                                            const std::string& key,
                                            const std::string& defaultValue) {
  // The file is opened anew at each call, so a change on disk shows at the next read. The default
  // is returned at once if it cannot be opened.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return defaultValue;
  std::stringstream text;
  text << in.rdbuf();
  return ProfileStringFromText(text.str(), section, key, defaultValue);
}

}  // namespace orvitel::testing
