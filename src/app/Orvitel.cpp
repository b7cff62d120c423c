#include "app/Orvitel.h"

namespace orvitel {
namespace {

constexpr char kNotHide[] = "/NotHide";

}  // namespace

TOrvitel::TOrvitel(IPlatform& platform)
    : FPlatform(platform), FRegional(platform.Regional()), FArguments(platform.Arguments()) {
  if (FArguments.empty()) FArguments.push_back(platform.ExecutablePath());
}

TOrvitel::~TOrvitel() = default;

bool TOrvitel::ShowMainForm() const { return FArguments.size() == 2 && FArguments[1] == kNotHide; }

void TOrvitel::StartButtonClick() {
  if (FComThread) return;
  FComThread = std::make_unique<TComPortThread>(true, FPortName, FPortSpeed, FPlatform);
  FComThread->FreeOnTerminate = false;
  FComThread->Resume();
}

void TOrvitel::StopButtonClick() {
  // The destructor waits for the reader's loop to end before closing the port.
  FComThread.reset();
}

void TOrvitel::Exit1Click() { FPlatform.PostQuitMessage(0); }

void TOrvitel::WMQueryEndSession() { FPlatform.PostQuitMessage(0); }

}  // namespace orvitel
