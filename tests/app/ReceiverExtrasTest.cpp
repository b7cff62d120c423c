// What a receiver's GGA sentences give the live texts and the track records:
// the values while they are fresh, "---" once they are not, and version-4
// records only with RecordExtras.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CycleFixture.h"
#include "core/FileSystem.h"
#include "track/TrackFiles.h"

namespace orvitel {
namespace {

using testing::CycleFixture;
using testing::May17;
using testing::RmcSentence;

std::string WithChecksum(const std::string& body) {
  unsigned sum = 0;
  for (const char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[4];
  std::snprintf(tail, sizeof tail, "%02X", sum);
  return "$" + body + "*" + tail;
}

const std::string kGga =
    WithChecksum("GPGGA,104501.00,5540.1234,N,03736.5678,E,2,09,0.88,151.5,M,14.0,M,,");

struct ReceiverExtras : CycleFixture {
  TDateTime UtcNow() const { return platform.Clock - 3.0 / 24; }

  // The receiver's bytes, framed as the read loop frames them.
  void Receive(const std::vector<std::string>& sentences) {
    std::string bytes = "\r\n";
    for (const std::string& sentence : sentences) bytes += sentence + "\r\n";
    form->FComThread->ProcessBuffer(bytes);
  }

  std::string DayFileBytes() {
    return testing::ReadWholeFile(GpsDataFileName(form->Settings.FGpsDataDir, May17()));
  }
};

TEST_F(ReceiverExtras, GgaValuesReachTheTextsWhileFreshThenShowNoData) {
  form->Settings.FTexts[1] = "%Satellites% sat, HDOP %HDOP%, %Altitude% m, q%FixQuality%";
  form->Settings.FTexts[2] = "%Speed% km/h";
  StartReader();
  Receive({RmcSentence(UtcNow(), "10.0", "270.0"), kGga});
  Tick(0);
  ASSERT_EQ(Says().size(), 2u);
  EXPECT_EQ(Says()[0], "Say19 sat, HDOP 0.9, 152 m, q2");
  EXPECT_EQ(Says()[1], "Say218.5 km/h");

  // Only RMC from now on: the GGA's values age out with the fix's freshness,
  // and the other slot is not sent again before its ten seconds.
  for (int i = 0; i < 25; ++i) {
    Receive({RmcSentence(UtcNow(), "10.0", "270.0")});
    Tick(100);
  }
  ASSERT_EQ(Says().size(), 3u);
  EXPECT_EQ(Says()[2], "Say1--- sat, HDOP ---, --- m, q---");
}

// With RecordExtras the record is version 4 and holds the values; without
// it the day file is byte for byte what a receiver without GGA gives.
TEST_F(ReceiverExtras, RecordsHoldThemOnlyWithRecordExtras) {
  std::string files[3];
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE(run);
    MakeForm();
    form->Settings.FGpsDataDir =
        IncludeTrailingPathDelimiter(dir.Path()) + std::to_string(run) + kPathDelimiter;
    ForceDirectories(form->Settings.FGpsDataDir);
    form->Settings.FRecordExtras = run == 2;
    StartReader();
    std::vector<std::string> sentences{RmcSentence(UtcNow(), "10.0", "270.0")};
    if (run != 0) sentences.push_back(kGga);
    Receive(sentences);
    Tick(0);
    files[run] = DayFileBytes();
  }
  EXPECT_EQ(files[1], files[0]);
  ASSERT_EQ(files[0].size(), kVersion3RecordSize);
  ASSERT_EQ(files[2].size(), kVersion4RecordSize);
  EXPECT_EQ(files[2][0], '\x04');
  EXPECT_EQ(files[2].substr(1, 61), files[0].substr(1, 61));

  RecordList records;
  std::string report;
  LoadRecords({form->Settings.FGpsDataDir, 0, 0}, static_cast<int64_t>(May17()), records, report,
              nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0]->HoldsExtras);
  EXPECT_EQ(records[0]->Sample.Satellites, 9);
  EXPECT_EQ(records[0]->Sample.Hdop, 0.88);
  EXPECT_EQ(records[0]->Sample.Altitude, 151.5);
  EXPECT_EQ(records[0]->Sample.FixQuality, 2);
}

}  // namespace
}  // namespace orvitel
