// What large custom texts from a peer cost the running form: its resident
// memory and peak after each command and one publishing tick, and the time of
// a tick, first with a large custom text that no template shows, then with one
// that a template shows as well.
// The form is the program's own, driven through the fake platform, because
// on Linux no window can send it commands.
// Run by hand: build/<dir>/bench/custom_text_benchmark [MiB [uncut]]
// "uncut" lifts the cap on expansions and custom texts, to see what the
// memos alone cost.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "FakePlatform.h"
#include "TempDir.h"
#include "app/Orvitel.h"
#include "core/Paths.h"

using namespace orvitel;

namespace {

constexpr WindowHandle kKestrovanWindow = 0x2000;
constexpr int kTimedTicks = 100;

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string name;
  long value = -1;
  while (status >> name) {
    if (name == std::string(field) + ":") {
      status >> value;
      return value;
    }
    std::getline(status, name);
  }
  return value;
}

void Report(const char* when) {
  std::printf("%-44s RSS %7.1f MiB   peak %7.1f MiB\n", when, StatusKiB("VmRSS") / 1024.0,
              StatusKiB("VmHWM") / 1024.0);
}

double MillisecondsPerTick(testing::FakePlatform& platform, TOrvitel& form) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kTimedTicks; ++i) {
    platform.Advance(100);
    form.Timer2Timer();
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / kTimedTicks;
}

// The command is made in place: it is the only copy the peer's text needs.
void SetCustomText(TOrvitel& form, int number, size_t bytes) {
  std::string command = "QustomText" + std::to_string(number) + "=";
  command.append(bytes, 'x');
  form.WMCopyData(kKestrovanWindow, 2, command);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
  testing::TempDir dir;
  testing::FakePlatform platform;
  platform.Windows["Kestrovan"] = kKestrovanWindow;
  auto form = std::make_unique<TOrvitel>(platform, platform);
  form->Settings.FLogFile = dir.File("log.txt");
  form->Settings.FLogLevel = 10;
  form->Settings.FGpsDataDir = IncludeTrailingPathDelimiter(dir.Path());
  form->Settings.FSendSubtitleToKestrovan = true;
  form->Publishing.FGpsData = std::make_unique<TGpsDataType>();
  if (argc > 2 && std::string(argv[2]) == "uncut") form->Publishing.FMaxExpandedText = SIZE_MAX;
  form->Settings.FTexts[1] = "%Speed% km/h %QustomText1%";
  for (int slot = 2; slot <= kTextSlots; ++slot) form->Settings.FTexts[slot] = "%GpsStatus%";
  form->FComThread = std::make_unique<TComPortThread>(true, "x", 4800, platform);
  platform.OnSend = [&](const testing::SentCopyData&) { platform.Sent.clear(); };

  platform.Advance(100);
  form->Timer2Timer();
  Report("baseline, after one tick");
  std::printf("tick: %.3f ms\n", MillisecondsPerTick(platform, *form));
  char line[96];

  SetCustomText(*form, 5, (mebibytes / 2) << 20);
  platform.Advance(100);
  form->Timer2Timer();
  std::snprintf(line, sizeof line, "%zu MiB custom text 5 (not shown), one tick", mebibytes / 2);
  Report(line);
  std::printf("tick: %.3f ms\n", MillisecondsPerTick(platform, *form));

  SetCustomText(*form, 1, mebibytes << 20);
  platform.Advance(100);
  form->Timer2Timer();
  std::snprintf(line, sizeof line, "and %zu MiB custom text 1 (shown), one tick", mebibytes);
  Report(line);
  std::printf("tick: %.3f ms\n", MillisecondsPerTick(platform, *form));
  return 0;
}
