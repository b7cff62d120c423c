#pragma once
// A form with a reader that is never resumed: the test hands it sentences
// itself and drives the timers tick by tick on a fake clock.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FakePlatform.h"
#include "TempDir.h"
#include "app/Orvitel.h"
#include "core/Paths.h"

namespace orvitel::testing {

inline constexpr WindowHandle kKestrovanWindow = 0x2000;

// Day number of 2024-05-17.
inline TDateTime May17() {
  TDateTime day = 0;
  TryEncodeDate(2024, 5, 17, day);
  return day;
}

inline TDateTime At(TDateTime day, int hour, int minute, int second, int millisecond = 0) {
  TDateTime time = 0;
  TryEncodeTime(hour, minute, second, millisecond, time);
  return day + time;
}

// A $GPRMC sentence (without its line end) with a correct checksum.
inline std::string RmcSentence(TDateTime utc, const std::string& knots, const std::string& course,
                               char validity = 'A') {
  const CivilDateTime c = DecodeDateTime(utc);
  char body[160];
  std::snprintf(body, sizeof body,
                "GPRMC,%02d%02d%02d.00,%c,5540.1234,N,03736.5678,E,%s,%s,%02d%02d%02d,,,A", c.Hour,
                c.Minute, c.Second, validity, knots.c_str(), course.c_str(), c.Day, c.Month,
                c.Year % 100);
  unsigned sum = 0;
  for (const char* p = body; *p; ++p) sum ^= static_cast<unsigned char>(*p);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return std::string("$") + body + tail;
}

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Moscow time without daylight saving: local = UTC + 3 h.
struct CycleFixture : ::testing::Test {
  TempDir dir;
  FakePlatform platform;
  std::unique_ptr<TOrvitel> formPtr;
  TOrvitel* form = nullptr;

  CycleFixture() {
    platform.Zone = {.Bias = -180};
    platform.Clock = At(May17(), 13, 45, 1, 250);
    platform.Windows["Kestrovan"] = kKestrovanWindow;
    MakeForm();
  }

  // A new form that takes the platform's regional settings as they are now.
  void MakeForm() {
    formPtr = std::make_unique<TOrvitel>(platform, platform);
    form = formPtr.get();
    form->Settings.FLogFile = dir.File("log.txt");
    form->Settings.FLogLevel = 10;
    form->Settings.FGpsDataDir = IncludeTrailingPathDelimiter(dir.Path());
    form->Publishing.FGpsData = std::make_unique<TGpsDataType>();
    form->Settings.FSendSubtitleToKestrovan = true;
    // Built before the fixture's day, so that its clock corrections can be true.
    TryEncodeDate(2023, 1, 1, form->FBuildDate);
  }

  void StartReader() {
    form->FComThread = std::make_unique<TComPortThread>(true, "x", 4800, platform);
  }

  // A valid fix parsed at the fake's current tick, so it is fresh for 2 s.
  void Fix(TDateTime utc, const std::string& knots = "10.0", const std::string& course = "270.0") {
    form->FComThread->ParseRMC(RmcSentence(utc, knots, course));
  }

  // The PC clock moves on, then Timer2 ticks.
  void Tick(uint32_t milliseconds = 100) {
    platform.Advance(milliseconds);
    form->Timer2Timer();
  }

  // Payloads sent to Kestrovan's window, in order.
  std::vector<std::string> Says() const {
    std::vector<std::string> says;
    for (const SentCopyData& sent : platform.Sent)
      if (sent.Target == kKestrovanWindow) says.push_back(sent.Payload);
    return says;
  }

  std::vector<std::string> LogLines() const {
    std::FILE* file = std::fopen(form->Settings.FLogFile.c_str(), "rb");
    if (file == nullptr) return {};
    std::fclose(file);
    return SplitLines(ReadWholeFile(form->Settings.FLogFile));
  }
};

}  // namespace orvitel::testing
