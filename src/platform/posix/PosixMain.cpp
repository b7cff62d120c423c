// The program on Linux: the same form as on Windows, headless, ticking both
// timers every 100 ms. SIGINT and SIGTERM are the shutdown query.

#include <clocale>
#include <csignal>
#include <exception>

#include "app/Orvitel.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/PosixTickSchedule.h"

namespace {

volatile std::sig_atomic_t gShutdownQuery = 0;

void OnSignal(int) { gShutdownQuery = 1; }

constexpr uint32_t kTimerIntervalMs = 100;

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGPIPE, SIG_IGN);

  orvitel::PosixPlatform platform(std::vector<std::string>(argv, argv + argc));
  {
    orvitel::TOrvitel form(platform, platform);
    try {
      form.FormCreate();
    } catch (const std::exception& error) {
      // Shown, then the program stays resident as after any other start.
      platform.ShowErrorMessage(error.what());
    }
    orvitel::PosixTickSchedule ticks(kTimerIntervalMs);
    while (!platform.QuitRequested()) {
      if (gShutdownQuery) {
        gShutdownQuery = 0;
        form.WMQueryEndSession();
        continue;
      }
      // A signal ends the sleep early: it is looked at before the tick.
      if (!ticks.WaitForTick()) continue;
      if (platform.QuitRequested()) break;
      // An error ends its own tick only; the next tick starts afresh.
      try {
        form.Timer1Timer();
      } catch (const std::exception&) {
      }
      try {
        form.Timer2Timer();
      } catch (const std::exception&) {
      }
    }
    try {
      form.FormDestroy();
    } catch (const std::exception&) {
    }
  }
  return 0;
}
