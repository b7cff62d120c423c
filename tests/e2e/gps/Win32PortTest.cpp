// The Windows serial port and the reader on a COM port that the test script
// backs with a pseudo-terminal and keeps feeding with a capture. The port's
// device path comes in ORVITEL_TEST_COM, a port that does not exist in
// ORVITEL_TEST_MISSING_COM. The test asks the script to unplug and replug
// the receiver by creating files in ORVITEL_TEST_SIGNAL_DIR.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "RealPortPlatform.h"
#include "gps/ComPortThread.h"
#include "platform/win32/Win32SerialPort.h"

namespace orvitel::testing {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

class Win32Port : public ::testing::Test {
 protected:
  Win32Port() { Platform.Opener = OpenWin32SerialPort; }
  void SetUp() override {
    if (Env("ORVITEL_TEST_COM").empty()) GTEST_SKIP() << "needs the COM port the script sets up";
  }
  void Start(const std::string& port, int32_t baud) {
    Reader = std::make_unique<TComPortThread>(true, port, baud, Platform);
    Platform.Status = &Reader->FStatus;
    Reader->Resume();
  }
  int32_t Status() const { return Reader->FStatus.load(); }

  RealPortPlatform Platform;
  std::unique_ptr<TComPortThread> Reader;
};

TEST_F(Win32Port, FedPortGivesAFix) {
  Start(Env("ORVITEL_TEST_COM"), 4800);
  ASSERT_TRUE(WaitFor([&] { return Status() == gsFixOk; }));
  // The capture's last sentence carries the only course.
  ASSERT_TRUE(WaitFor([&] {
    GpsSample sample;
    return Reader->GetData(sample) && sample.Course == 12.5L;
  }));
}

TEST_F(Win32Port, KeptLineSettingsStillGiveAFixAndAPromptStop) {
  Start(Env("ORVITEL_TEST_COM"), -2);
  ASSERT_TRUE(WaitFor([&] { return Status() == gsFixOk; }));
  Reader.reset();
}

TEST_F(Win32Port, MissingPortOrImpossibleRateIsABadPort) {
  EXPECT_EQ(OpenWin32SerialPort(Env("ORVITEL_TEST_MISSING_COM"), 4800), nullptr);
  EXPECT_EQ(OpenWin32SerialPort(Env("ORVITEL_TEST_COM"), -1), nullptr);
  Start(Env("ORVITEL_TEST_MISSING_COM"), 4800);
  ASSERT_TRUE(WaitFor([&] { return Status() == gsBadPort; }));
}

TEST_F(Win32Port, UnpluggedReceiverIsNoticedAndPickedUpAgain) {
  const std::string signals = Env("ORVITEL_TEST_SIGNAL_DIR");
  if (signals.empty()) GTEST_SKIP() << "needs the script to unplug the port";
  Start(Env("ORVITEL_TEST_COM"), 4800);
  ASSERT_TRUE(WaitFor([&] { return Status() == gsFixOk; }));

  std::ofstream(signals + "\\unplug") << "now";
  ASSERT_TRUE(WaitFor([&] { return Status() == gsBadPort; }));
  // The silent port was first reopened with the status lowered to 2.
  const auto opens = Platform.Opens();
  ASSERT_GE(opens.size(), 2u);
  EXPECT_EQ(opens[1], gsNoData);

  std::ofstream(signals + "\\replug") << "now";
  ASSERT_TRUE(WaitFor([&] { return Status() == gsFixOk; }, 30s));
}

}  // namespace
}  // namespace orvitel::testing
