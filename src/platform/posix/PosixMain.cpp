// The program on Linux: the same form as on Windows, headless, ticking both
// timers every 100 ms. SIGINT, SIGTERM and SIGHUP are the shutdown query.

#include <pthread.h>
#include <signal.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/Orvitel.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/PosixTickSchedule.h"

namespace {

volatile std::sig_atomic_t gShutdownQuery = 0;

void OnSignal(int) { gShutdownQuery = 1; }

constexpr uint32_t kTimerIntervalMs = 100;

sigset_t ShutdownSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  InstallHandlers();

  orvitel::PosixPlatform platform(std::vector<std::string>(argv, argv + argc));
  int status = 0;
  {
    orvitel::TOrvitel form(platform, platform);
    // The reader thread starts inside FormCreate and inherits this mask, so
    // a shutdown signal always reaches the main thread and never interrupts
    // the reader's port calls. One that arrives meanwhile (during a
    // video-file run, say) waits and ends the program right after.
    const sigset_t shutdown = ShutdownSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &shutdown, &previous);
    bool created = true;
    try {
      form.FormCreate();
    } catch (const std::exception& error) {
      created = false;
      platform.ShowErrorMessage(error.what());
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    // There is no desktop to stay resident on: a failed video-file run ends
    // with an error status, so that a script calling it does not wait for
    // ever. An ordinary start shows the error and stays, as on Windows.
    if (!created && form.IsVideoFileMode()) {
      status = 1;
      platform.PostQuitMessage(1);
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
  return status;
}
