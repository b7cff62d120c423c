#pragma once
// The form's real window: a top-level window titled "Orvitel" with the
// designed controls, created hidden. Its window procedure only forwards to
// TOrvitel and copies the captions the form keeps into the controls.

#include <windows.h>

#include <string>
#include <vector>

#include "app/Orvitel.h"

namespace orvitel {

class MainWindow {
 public:
  explicit MainWindow(HINSTANCE instance);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND Handle() const { return FWindow; }

  // From Attach on, messages reach the form; from Detach on they no longer
  // do (the form is being torn down, its record may already be gone).
  void Attach(TOrvitel& form);
  void Detach();

  void Show();
  void StartTimers();
  void StopTimers();

  // Runs until a quit request is retrieved; returns its code.
  static int RunMessageLoop();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls(HINSTANCE instance);
  HWND AddControl(HINSTANCE instance, const wchar_t* className, const wchar_t* caption, DWORD style,
                  DWORD extendedStyle, int left, int top, int width, int height, int id);
  void FormActivate();
  void SyncControls();
  void SetLabel(HWND label, const std::string& text, std::string& shown);
  void FitLabel(HWND label, const std::wstring& text);
  void FitLabelsLeftWhileHidden();
  static HFONT MakeFont(UINT dpi);
  void ApplyDpi(UINT dpi);

  // A control and its rectangle in the 96-DPI design.
  struct PlacedControl {
    HWND Control;
    int Left, Top, Width, Height;
  };

  HWND FWindow = nullptr;
  HFONT FFont = nullptr;
  UINT FDpi = 96;
  std::vector<PlacedControl> FControls;
  TOrvitel* FForm = nullptr;
  bool FRestoreHandlerInstalled = true;

  HWND FLabel1 = nullptr;
  HWND FLabel2 = nullptr;
  HWND FLabel3 = nullptr;
  HWND FLabel4 = nullptr;
  HWND FListBox1 = nullptr;
  std::string FShownLabel1 = "Label1";
  std::string FShownLabel2 = "Label2";
  std::string FShownLabel3 = "Label3";
  std::string FShownLabel4 = "Label4";
  std::vector<std::string> FShownListBox1;
  // A label's text changed while the window was hidden: fit them when shown.
  bool FLabelsToFit = false;
};

}  // namespace orvitel
