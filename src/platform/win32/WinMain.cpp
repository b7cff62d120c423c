// The Windows program: one hidden top-level window that stands for the form,
// two 100 ms timers and the message loop. The exit status is always 0; a
// quit request's code only ends the loop.

#include <windows.h>

#include <exception>

#include "app/Orvitel.h"
#include "platform/win32/MainWindow.h"
#include "platform/win32/Win32Platform.h"

namespace {

void CreateForm(orvitel::TOrvitel& form, orvitel::IFormPlatform& platform) {
  // A failed creation is shown, and the program stays resident all the same.
  try {
    form.FormCreate();
  } catch (const std::exception& error) {
    platform.ShowErrorMessage(error.what());
  } catch (...) {
    platform.ShowErrorMessage("Unknown error");
  }
}

void RunProgram(HINSTANCE instance) {
  orvitel::Win32Platform platform;
  orvitel::MainWindow window(instance);
  if (window.Handle() == nullptr) return;
  platform.SetMainWindow(window.Handle());

  orvitel::TOrvitel form(platform, platform);
  window.Attach(form);
  CreateForm(form, platform);
  // A second instance only quits: its window never shows.
  if (form.ShowMainForm() && !form.Lifecycle.FOtherInstance) window.Show();
  window.StartTimers();
  orvitel::MainWindow::RunMessageLoop();
  window.StopTimers();
  window.Detach();
  try {
    form.FormDestroy();  // nothing left to do when the session's end did it
  } catch (...) {
    // Nothing is left to report to: the program is ending.
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  try {
    RunProgram(instance);
  } catch (...) {
  }
  return 0;
}
