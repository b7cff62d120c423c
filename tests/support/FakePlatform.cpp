#include "FakePlatform.h"

#include <fstream>
#include <sstream>

#include "core/IniText.h"

namespace orvitel::testing {

ScriptedSerialPort::ScriptedSerialPort(std::shared_ptr<Shared> shared)
    : FShared(std::move(shared)) {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  ++FShared->OpenCount;
}

ScriptedSerialPort::~ScriptedSerialPort() {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  ++FShared->CloseCount;
}

uint32_t ScriptedSerialPort::Read(char* buffer, uint32_t size) {
  std::lock_guard<std::mutex> guard(FShared->Lock);
  if (FShared->ThrowOnNextRead) {
    FShared->ThrowOnNextRead = false;
    throw std::runtime_error("scripted read failure");
  }
  uint32_t n = 0;
  while (n < size && !FShared->Pending.empty()) {
    buffer[n++] = FShared->Pending.front();
    FShared->Pending.pop_front();
  }
  return n;
}

FakePlatform::FakePlatform() = default;

TDateTime FakePlatform::Now() {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  return Clock;
}

uint32_t FakePlatform::GetTickCount() {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  return Tick;
}

TimeZoneBiases FakePlatform::GetTimeZoneBiases() { return Zone; }

bool FakePlatform::SetSystemTime(const SystemTimeFields& utc) {
  SystemTimesSet.push_back(utc);
  return SetSystemTimeResult;
}

void FakePlatform::Sleep(uint32_t milliseconds) { Advance(milliseconds); }

void FakePlatform::Advance(uint32_t milliseconds) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  Tick += milliseconds;
  Clock += milliseconds * kOneMillisecond;
}

std::unique_ptr<ISerialPort> FakePlatform::OpenSerialPort(const std::string& devicePath,
                                                          int32_t baudRate) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  OpenAttempts.emplace_back(devicePath, baudRate);
  auto it = Ports.find(devicePath);
  if (it == Ports.end()) return nullptr;
  return std::make_unique<ScriptedSerialPort>(it->second);
}

std::shared_ptr<ScriptedSerialPort::Shared> FakePlatform::AddPort(const std::string& devicePath) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  auto shared = std::make_shared<ScriptedSerialPort::Shared>();
  Ports[devicePath] = shared;
  return shared;
}

void FakePlatform::RemovePort(const std::string& devicePath) {
  std::lock_guard<std::recursive_mutex> guard(Lock);
  Ports.erase(devicePath);
}

void FakePlatform::Feed(const std::string& devicePath, const std::string& bytes) {
  std::shared_ptr<ScriptedSerialPort::Shared> shared;
  {
    std::lock_guard<std::recursive_mutex> guard(Lock);
    shared = Ports.at(devicePath);
  }
  std::lock_guard<std::mutex> guard(shared->Lock);
  shared->Pending.insert(shared->Pending.end(), bytes.begin(), bytes.end());
}

WindowHandle FakePlatform::MainWindow() { return OwnWindow; }

WindowHandle FakePlatform::FindWindowByTitle(const std::string& title) {
  auto it = Windows.find(title);
  return it == Windows.end() ? 0 : it->second;
}

void FakePlatform::SendCopyData(WindowHandle target, WindowHandle sender, uintptr_t kind,
                                const std::string& payload) {
  Sent.push_back({target, sender, kind, payload});
  if (OnSend) OnSend(Sent.back());
}

void FakePlatform::PostQuitMessage(int32_t exitCode) { QuitCodes.push_back(exitCode); }

uint32_t FakePlatform::RegisterWindowMessage(const std::string&) { return 0xC123; }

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
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return defaultValue;
  std::stringstream text;
  text << in.rdbuf();
  return ProfileStringFromText(text.str(), section, key, defaultValue);
}

}  // namespace orvitel::testing
