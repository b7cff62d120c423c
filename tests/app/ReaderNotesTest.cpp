// What the reader finds out about the receiver, as the user reads it in the
// log: a week-rollover date moved on, RMC from a talker not taken, the baud
// rate found. The form is driven tick by tick with the reader it makes from
// its settings.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CycleFixture.h"
#include "core/Cp1251.h"
#include "gps/WeekRollover.h"

namespace orvitel::testing {
namespace {

constexpr char kPort[] = "\\\\.\\com3";

class ReaderNotes : public CycleFixture {
 protected:
  // Lines of the log that contain the text.
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  // Sentences through the reader's framing, as from its port.
  void Receive(const std::string& sentence) {
    std::string buffer = "\r\n" + sentence + "\r\n";
    form->FComThread->ProcessBuffer(buffer);
  }
};

// The same sentence from another talker, with its checksum made again.
std::string AsTalker(const std::string& sentence, const std::string& talker) {
  std::string body = sentence.substr(1, sentence.size() - 4);
  body.replace(0, 2, talker);
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[4];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

TEST_F(ReaderNotes, ARolloverDateIsRecordedAsMeantAndLoggedOnce) {
  TryEncodeDate(2024, 5, 1, form->FBuildDate);
  form->FComThread = form->MakeReader();
  const TDateTime meant = At(May17(), 10, 45, 0);
  for (int second = 0; second < 3; ++second) {
    Fix(meant - kRolloverDays + second / 86400.0);
    Tick();
    EXPECT_NEAR(form->Publishing.FGpsData->Sample.GpsTime, meant + second / 86400.0, 1e-9);
  }
  EXPECT_EQ(LinesWith(Cp1251("Приёмник сообщает дату 2004-10-01 (сбой счёта недель GPS); "
                             "используется 2024-05-17 (+1024 недели)")),
            1);

  // WeekRollover=0 takes the date as sent, and says nothing.
  form->Settings.FWeekRollover = false;
  form->FComThread = form->MakeReader();
  Fix(meant - kRolloverDays);
  Tick();
  EXPECT_NEAR(form->Publishing.FGpsData->Sample.GpsTime, meant - kRolloverDays, 1e-9);
  EXPECT_EQ(LinesWith(Cp1251("Приёмник сообщает")), 1);
}

TEST_F(ReaderNotes, RmcFromATalkerNotTakenIsExplainedOnceAfterAFewSeconds) {
  form->FComThread = form->MakeReader();
  const std::string hint = "RmcTalkers=GN,GP";
  for (int second = 0; second < 4; ++second) {
    Receive(AsTalker(RmcSentence(At(May17(), 10, 45, second), "10.0", "90.0"), "GN"));
    Tick(1000);
  }
  EXPECT_EQ(LinesWith(hint), 0) << "a few sentences are no pattern yet";
  for (int second = 4; second < 20; ++second) {
    Receive(AsTalker(RmcSentence(At(May17(), 10, 45, second), "10.0", "90.0"), "GN"));
    Tick(1000);
  }
  EXPECT_EQ(LinesWith(Cp1251("Приёмник передаёт RMC только как $GNRMC, которые не "
                             "принимаются; чтобы принимать их, задайте в [GPS] ") +
                      hint),
            1);
  EXPECT_EQ(form->FComThread->FStatus.load(), gsStarting);

  // A receiver that also sends a taken talker's RMC is not one to explain.
  const int before = LinesWith("RmcTalkers=");
  MakeForm();
  form->FComThread = form->MakeReader();
  for (int second = 0; second < 20; ++second) {
    Receive(AsTalker(RmcSentence(At(May17(), 10, 46, second), "10.0", "90.0"), "GN"));
    if (second % 4 == 0) Receive(RmcSentence(At(May17(), 10, 46, second), "10.0", "90.0"));
    Tick(1000);
  }
  EXPECT_EQ(LinesWith("RmcTalkers="), before);
}

TEST_F(ReaderNotes, AnyTalkerIsTakenWithAStar) {
  const auto star = ParseRmcTalkers("*");
  ASSERT_TRUE(star);
  form->Settings.FRmcTalkers = *star;
  form->FComThread = form->MakeReader();
  for (const char* talker : {"GN", "GL", "GA", "BD", "GP"}) {
    Receive(AsTalker(RmcSentence(At(May17(), 10, 45, 0), "10.0", "90.0"), talker));
    EXPECT_EQ(form->FComThread->FStatus.load(), gsFixOk) << talker;
    Tick();
  }
  EXPECT_EQ(LinesWith("RmcTalkers="), 0);
}

TEST_F(ReaderNotes, TheRateFoundIsLoggedAtTheReportsLevel) {
  form->Settings.FSpeedAuto = true;
  form->Settings.FPortName = kPort;
  form->FComThread = form->MakeReader();
  platform.AddPort(kPort);
  form->FComThread->BeginExecute();
  form->FComThread->ExecuteStep();
  const std::string epoch = "\r\n" + RmcSentence(At(May17(), 10, 45, 0), "1.0", "9.0") + "\r\n";
  platform.Feed(kPort, epoch + epoch);
  form->FComThread->ExecuteStep();
  form->Settings.FLogLevel = kLogReports;
  Tick();
  EXPECT_EQ(LinesWith(Cp1251("Скорость порта найдена: 4800 бод")), 1);
}

}  // namespace
}  // namespace orvitel::testing
