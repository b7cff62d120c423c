// The two status labels: the fix in words and figures, and the reader status.

#include <gtest/gtest.h>

#include "CycleFixture.h"
#include "core/Cp1251.h"

namespace orvitel {
namespace {

using testing::At;
using testing::CycleFixture;
using testing::May17;

// The two openings of Label1. The figures after them have the same form, so the opening alone
// tells a fresh fix from an old one.
const std::string kFresh = Cp1251("Есть точные данные: ");
const std::string kStale = Cp1251("Точных данных нет. Есть старые, либо неверные: ");

using StatusDisplay = CycleFixture;

// Covers both ways of having no reader: never started, and started and then dropped. The timer
// must check for the reader on every tick, because it can go away between two of them.
TEST_F(StatusDisplay, WithoutReaderBothLabelsSaySo) {
  form->Timer1Timer();
  EXPECT_EQ(form->Captions.Label1, Cp1251("Поток остановлен."));
  EXPECT_EQ(form->Captions.Label2, Cp1251("Статуа нет, поток остановлен."));
  StartReader();
  form->Timer1Timer();
  form->FComThread.reset();  // Stop
  form->Timer1Timer();
  EXPECT_EQ(form->Captions.Label1, Cp1251("Поток остановлен."));
  EXPECT_EQ(form->Captions.Label2, Cp1251("Статуа нет, поток остановлен."));
}

TEST_F(StatusDisplay, EachReaderStatusHasItsText) {
  StartReader();
  const std::pair<int32_t, std::string> rows[] = {
      {gsStarting, Cp1251("Внутреняя работа/открытие Com порта")},
      {gsBadPort, Cp1251("Некорректный Com порт")},
      {gsNoData, Cp1251("Нет данных в Com порту")},
      {gsNoFix, Cp1251("GPS не захватил спутники")},
      {gsFixOk, "Nmea \xCE\xCA"},  // Cyrillic capitals, not Latin O and K
      {gsBadData, Cp1251("Некорректные данные в COM порту")},
  };
  for (const auto& [status, text] : rows) {
    // The status is set directly, without any port data, so this checks only the mapping from
    // status to text.
    form->FComThread->FStatus = status;
    form->Timer1Timer();
    EXPECT_EQ(form->Captions.Label2, text) << status;
  }
}

// A fix time of zero is midnight on 30 December 1899. The zone bias is in minutes and only its
// size is used here, so -180 and 180 both show 3:00. The daylight bias is added only while
// daylight time is in effect: -60 and -60 give two hours in summer, one in winter. With no offset
// the time is exactly midnight, and only the date is shown.
TEST_F(StatusDisplay, ZeroFixShowsTheBaseDateShiftedByTheZoneOffsetsSize) {
  struct Row {
    const char* legend;
    TimeZoneBiases zone;
    const char* dateTime;
  } rows[] = {
      {"east of UTC", {.Bias = -180}, "12/30/1899 3:00:00 AM"},
      {"west of UTC shows the same time of day", {.Bias = 180}, "12/30/1899 3:00:00 AM"},
      {"a daylight zone in summer",
       {.Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Daylight},
       "12/30/1899 2:00:00 AM"},
      {"and in winter",
       {.Bias = -60, .DaylightBias = -60, .InEffect = ZoneTime::Standard},
       "12/30/1899 1:00:00 AM"},
      {"a daylight bias reported for a zone without daylight time",
       {.Bias = 0, .DaylightBias = -60, .InEffect = ZoneTime::Unknown},
       "12/30/1899"},
  };
  StartReader();
  for (const Row& row : rows) {
    // The zone changes under a running form, so it has to be asked for again on each tick.
    platform.Zone = row.zone;
    form->Timer1Timer();
    EXPECT_EQ(form->Captions.Label1, kStale + row.dateTime + "; 0; 0") << row.legend;
  }
}

TEST_F(StatusDisplay, FreshFixThenSilenceKeepsTheLastValues) {
  StartReader();
  // 10:45:01 UTC is shown as 1:45:01 PM, three hours ahead, and 10.0 knots times 1.852 is 18.52
  // km/h.
  form->FComThread->ParseRMC(testing::RmcSentence(At(May17(), 10, 45, 1), "10.0", "270.5"));
  form->Timer1Timer();
  EXPECT_EQ(form->Captions.Label1, kFresh + "5/17/2024 1:45:01 PM; 18.52; 270.5");
  EXPECT_EQ(form->Captions.Label2, "Nmea \xCE\xCA");
  // 1999 is the last step at which the fix still counts as fresh; one more, 2000 in all, makes it
  // stale. The figures stay and only the opening words change.
  platform.Advance(1999);
  form->Timer1Timer();
  EXPECT_EQ(form->Captions.Label1.substr(0, kFresh.size()), kFresh);
  platform.Advance(1);
  form->Timer1Timer();
  EXPECT_EQ(form->Captions.Label1, kStale + "5/17/2024 1:45:01 PM; 18.52; 270.5");
  EXPECT_EQ(form->Captions.Label2, "Nmea \xCE\xCA")
      << "only a reopen of the port changes the status";
}

TEST_F(StatusDisplay, FollowsTheUsersRegionalSettingsAndLocalMidnight) {
  platform.RegionalValue = RegionalSettings::Russian();
  // The form is made again after the regional settings change, so the one under test is built with
  // them.
  MakeForm();
  StartReader();
  // 21:00 UTC is midnight in the zone: the date alone.
  form->FComThread->ParseRMC(testing::RmcSentence(At(May17(), 21, 0, 0), "1.5", "0.25"));
  form->Timer1Timer();
  // 1.5 knots times 1.852 is 2.778 km/h, and both figures take the decimal comma of the Russian
  // settings.
  EXPECT_EQ(form->Captions.Label1, kFresh + "18.05.2024; 2,778; 0,25");
}

}  // namespace
}  // namespace orvitel
