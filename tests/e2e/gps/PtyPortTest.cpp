// The POSIX serial port and the reader on pseudo-terminals, in real time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "RealPortPlatform.h"
#include "gps/ComPortThread.h"
#include "platform/posix/PosixSerialPort.h"

namespace orvitel::testing {
namespace {

// A pseudo-terminal reachable through a fixed link name, as a USB adapter
// appears under a fixed device name.
class Pty {
 public:
  explicit Pty(const std::filesystem::path& link) : FLink(link) {
    char name[256];
    if (openpty(&Master, &Slave, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty");
    termios t{};
    tcgetattr(Slave, &t);
    cfmakeraw(&t);
    tcsetattr(Slave, TCSANOW, &t);
    std::filesystem::remove(FLink);
    std::filesystem::create_symlink(name, FLink);
  }
  ~Pty() { Unplug(); }
  void Write(const std::string& bytes) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(Master, bytes.data() + done, bytes.size() - done);
      if (n <= 0) throw std::runtime_error("pty write");
      done += static_cast<std::size_t>(n);
    }
  }
  void Unplug() {
    if (Master >= 0) close(Master);
    if (Slave >= 0) close(Slave);
    Master = Slave = -1;
    std::error_code ignored;
    std::filesystem::remove(FLink, ignored);
  }
  int Master = -1;
  int Slave = -1;

 private:
  std::filesystem::path FLink;
};

class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvitel-pty.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    Path = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(Path, ignored);
  }
  std::filesystem::path Path;
};

std::string ComName(const std::filesystem::path& device) { return "\\\\.\\com" + device.string(); }

TEST(PosixDevicePath, MapsThePortSetting) {
  const std::pair<const char*, const char*> cases[] = {
      {"\\\\.\\com1", "/dev/ttyS0"}, {"\\\\.\\com12", "/dev/ttyS11"},
      {"\\\\.\\COM3", "/dev/ttyS2"}, {"\\\\.\\com/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"\\\\.\\com0", ""},           {"\\\\.\\com", ""},
      {"\\\\.\\comabc", ""},         {"\\\\.\\com1x", ""},
      {"\\\\.\\com-1", ""},          {"\\\\.\\com99999999999", ""},
  };
  for (const auto& [setting, path] : cases) EXPECT_EQ(PosixDevicePath(setting), path) << setting;
}

TEST(PosixSerialPort, RefusesWhatIsNotAUsableTerminal) {
  TempDirectory dir;
  Pty pty(dir.Path / "gps");
  const auto file = dir.Path / "plain-file";
  std::ofstream(file) << "not a terminal";
  EXPECT_EQ(OpenPosixSerialPort(ComName(dir.Path / "missing"), 4800), nullptr);
  EXPECT_EQ(OpenPosixSerialPort(ComName(file), 4800), nullptr);
  EXPECT_EQ(OpenPosixSerialPort(ComName(file), -2), nullptr);
  EXPECT_EQ(OpenPosixSerialPort("\\\\.\\comabc", 4800), nullptr);
  for (int32_t rate : {4801, 0, -1, -4800}) {
    EXPECT_EQ(OpenPosixSerialPort(ComName(dir.Path / "gps"), rate), nullptr) << rate;
  }
}

TEST(PosixSerialPort, ConfiguresRaw8N1AtTheRateAndReadsEveryByteWithoutBlocking) {
  TempDirectory dir;
  Pty pty(dir.Path / "gps");
  termios cooked{};
  tcgetattr(pty.Slave, &cooked);
  cooked.c_lflag |= ICANON | ECHO;
  cooked.c_cflag |= PARENB;
  tcsetattr(pty.Slave, TCSANOW, &cooked);

  auto port = OpenPosixSerialPort(ComName(dir.Path / "gps"), 4800);
  ASSERT_NE(port, nullptr);
  termios t{};
  tcgetattr(pty.Slave, &t);
  EXPECT_EQ(cfgetispeed(&t), B4800);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), 0u);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);

  char byte = 0;
  EXPECT_EQ(port->Read(&byte, 1), 0u);  // nothing yet: returns at once
  std::string all(256, '\0');
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  pty.Write(all);
  std::string received;
  ASSERT_TRUE(WaitFor([&] {
    while (port->Read(&byte, 1) == 1) received.push_back(byte);
    return received.size() >= all.size();
  }));
  EXPECT_EQ(received, all);
}

TEST(PosixSerialPort, KeepLineSettingsLeavesThemAloneAndStillNeverBlocks) {
  TempDirectory dir;
  Pty pty(dir.Path / "gps");
  termios before{};
  tcgetattr(pty.Slave, &before);
  cfsetispeed(&before, B9600);
  cfsetospeed(&before, B9600);
  before.c_cc[VMIN] = 1;  // a blocking read would wait for a byte
  tcsetattr(pty.Slave, TCSANOW, &before);

  auto port = OpenPosixSerialPort(ComName(dir.Path / "gps"), -2);
  ASSERT_NE(port, nullptr);
  termios after{};
  tcgetattr(pty.Slave, &after);
  EXPECT_EQ(cfgetispeed(&after), B9600);
  EXPECT_EQ(after.c_cc[VMIN], 1);
  char byte = 0;
  EXPECT_EQ(port->Read(&byte, 1), 0u);
}

class ReaderOnPty : public ::testing::Test {
 protected:
  ReaderOnPty() { Platform.Opener = OpenPosixSerialPort; }
  void Start(int32_t baud = 4800) {
    Reader = std::make_unique<TComPortThread>(true, ComName(Dir.Path / "gps"), baud, Platform);
    Platform.Status = &Reader->FStatus;
    Reader->Resume();
  }
  int32_t Status() const { return Reader->FStatus.load(); }

  TempDirectory Dir;
  RealPortPlatform Platform;
  std::unique_ptr<TComPortThread> Reader;
};

TEST_F(ReaderOnPty, CaptureGivesAFixAndAnUnpluggedPortIsNoticed) {
  Pty pty(Dir.Path / "gps");
  Start();
  ASSERT_TRUE(WaitFor([&] { return Status() == gsNoData; }));
  pty.Write(ReadCapture("fix.nmea"));
  // The capture's last sentence carries the only course.
  ASSERT_TRUE(WaitFor([&] {
    GpsSample sample;
    Reader->GetData(sample);
    return sample.Course == 12.5L;
  }));
  EXPECT_EQ(Status(), gsFixOk);

  pty.Unplug();
  // Silence: a reopen about 2 s later, first showing 2, then failing.
  ASSERT_TRUE(WaitFor([&] { return Status() == gsBadPort; }));
  const auto opens = Platform.Opens();
  ASSERT_GE(opens.size(), 2u);
  EXPECT_EQ(opens[1], gsNoData);
}

TEST_F(ReaderOnPty, PortThatAppearsLaterIsOpenedAtTheNextTry) {
  Start();
  ASSERT_TRUE(WaitFor([&] { return Status() == gsBadPort; }));
  Pty pty(Dir.Path / "gps");
  ASSERT_TRUE(WaitFor([&] { return Status() == gsNoData; }));
  EXPECT_GE(Platform.Opens().size(), 2u);
  pty.Write(ReadCapture("nofix.nmea"));
  ASSERT_TRUE(WaitFor([&] { return Status() == gsNoFix; }));
}

TEST_F(ReaderOnPty, StopsPromptlyWithTheLineSettingsKept) {
  Pty pty(Dir.Path / "gps");
  termios t{};
  tcgetattr(pty.Slave, &t);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  tcsetattr(pty.Slave, TCSANOW, &t);
  Start(-2);
  ASSERT_TRUE(WaitFor([&] { return Status() == gsNoData; }));
  pty.Write(ReadCapture("moving.nmea"));
  ASSERT_TRUE(WaitFor([&] { return Status() == gsFixOk; }));
  Reader.reset();  // would hang if a read waited for the next byte
}

}  // namespace
}  // namespace orvitel::testing
