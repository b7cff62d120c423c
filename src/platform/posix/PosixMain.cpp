// The program on Linux: the same form as on Windows, headless, ticking both
// timers every 100 ms. SIGINT, SIGTERM and SIGHUP are the shutdown query.
// With no tray icon or window to show how it fares, it says so in a line on
// standard error for each change, when that is a terminal.

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <exception>

#include "app/Orvitel.h"
#include "platform/posix/PosixPlatform.h"
#include "platform/posix/PosixTickSchedule.h"
#include "platform/posix/TerminalLines.h"
#include "platform/posix/TerminalReport.h"
#include "platform/posix/UsageText.h"

namespace {

volatile std::sig_atomic_t gShutdownQuery = 0;

// The signal that asked, 0 while none has.
void OnSignal(int signal) { gShutdownQuery = signal; }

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
  const orvitel::TerminalLines terminal;
  orvitel::TerminalReport report;
  {
    orvitel::TOrvitel form(platform, platform);
    if (orvitel::IsHelpRequest(platform.Arguments())) {
      orvitel::WriteAll(STDOUT_FILENO, orvitel::UsageText(form.SettingsFilePath()));
      return 0;
    }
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

    const std::string settingsPath = form.SettingsFilePath();
    terminal.Say(orvitel::SettingsLine(settingsPath, orvitel::SettingsKind(settingsPath)));
    // There is no desktop to stay resident on: a failed video-file run ends
    // with an error status, so that a script calling it does not wait for
    // ever. An ordinary start shows the error and stays, as on Windows. A
    // name that does not decode makes no file: that run has failed too.
    if (!created && form.IsVideoFileMode()) {
      status = 1;
      platform.PostQuitMessage(1);
    } else if (form.Lifecycle.FOtherInstance) {
      terminal.Say(orvitel::OtherInstanceLine(settingsPath));
    } else if (form.IsVideoFileMode() && form.FVideoFileRun) {
      const std::string video = platform.Arguments().at(1);
      if (form.FVideoFileRun->Decoded) {
        terminal.Say(orvitel::VideoRunLine(video, *form.FVideoFileRun));
      } else {
        orvitel::WriteAll(STDERR_FILENO, orvitel::UndecodedVideoLine(video));
        status = 1;
      }
    } else if (!form.IsVideoFileMode() && platform.QuitRequested()) {
      // The one quit an ordinary start asks for itself: no port to read.
      terminal.Say(orvitel::PortNotSetLine(settingsPath));
    }
    orvitel::PosixTickSchedule ticks(kTimerIntervalMs);
    while (!platform.QuitRequested()) {
      if (gShutdownQuery) {
        terminal.Say(orvitel::SignalLine(gShutdownQuery));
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
      if (terminal.Shown() && !form.IsVideoFileMode())
        for (const std::string& line :
             report.Changes(orvitel::ReceiverNow(form, platform), orvitel::FindingsNow(form)))
          terminal.Say(line);
    }
    try {
      form.FormDestroy();
    } catch (const std::exception&) {
    }
  }
  return status;
}
