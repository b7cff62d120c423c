#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "TempDir.h"
#include "core/Cp1251.h"
#include "core/Paths.h"
#include "track/TrackAppender.h"
#include "track/TrackFiles.h"

namespace orvitel {
namespace {

using testing::May17;
using testing::TempDir;

struct LogLine {
  std::string Message;
  int32_t Level;
  bool operator==(const LogLine&) const = default;
};

// A track directory with a recording log.
struct Track {
  TempDir Dir;
  std::vector<LogLine> Log;

  std::string Path() const { return Dir.Path() + kPathDelimiter; }
  std::string DayFile() const { return GpsDataFileName(Path(), May17(0, 0, 0)); }
  LogSink Sink() {
    return [this](const std::string& m, int32_t level) { Log.push_back({m, level}); };
  }
  // The records the loader finds in the day file, and whether it logged.
  std::vector<std::string> Load() {
    RecordList records;
    std::string report;
    LoadRecords({Path(), 0, 0}, static_cast<int64_t>(May17(0, 0, 0)), records, report, Sink());
    std::vector<std::string> bytes;
    for (const auto& r : records) bytes.push_back(r->Serialize());
    return bytes;
  }
};

TGpsDataType Sample(int second, const std::string& text = "") {
  TGpsDataType r;
  r.LocalTime = May17(9, 0, second);
  r.Sample.Speed = second;
  if (!text.empty()) r.CustomTexts = {{text, 1}};
  return r;
}

std::string Moved(const std::string& dayFile, size_t bytes, const std::string& sideFile) {
  return Cp1251("В конце файла ") + dayFile + Cp1251(" были нечитаемые данные: ") +
         std::to_string(bytes) + Cp1251(" байт перенесено в файл ") + sideFile;
}

TEST(TrackAppender, MovesATornEndToASideFileBeforeTheFirstAppend) {
  const std::string first = Sample(1, "one").Serialize();
  const std::string second = Sample(2).Serialize();
  const TGpsDataType next = Sample(3);
  struct Row {
    const char* legend;
    std::string tail;
  };
  const Row rows[] = {
      {"every record loads", ""},
      {"a record cut short", Sample(9, "nine").Serialize().substr(0, 40)},
      {"only a version byte", "\x03"},
      {"a tail of zeros", std::string(4096, '\0')},
      {"bytes that are no record", "\x07garbage"},
      {"a record appended after zeros", std::string(30, '\0') + second},
  };
  for (const bool shared : {false, true}) {
    for (const Row& row : rows) {
      const std::string legend = std::string(row.legend) + (shared ? ", shared appender" : "");
      Track track;
      testing::WriteWholeFile(track.DayFile(), first + second + row.tail);
      if (shared) {
        AppendRecord(track.Path(), next, next.LocalTime, track.Sink());
      } else {
        TrackAppender appender;
        appender.Append(track.Path(), next, next.LocalTime, track.Sink());
      }
      const std::string side = track.DayFile() + ".torn-1";
      EXPECT_EQ(testing::ReadWholeFile(track.DayFile()), first + second + next.Serialize())
          << legend;
      if (row.tail.empty()) {
        EXPECT_FALSE(std::filesystem::exists(side)) << legend;
        EXPECT_TRUE(track.Log.empty()) << legend;
      } else {
        EXPECT_EQ(testing::ReadWholeFile(side), row.tail) << legend;
        EXPECT_EQ(track.Log,
                  (std::vector<LogLine>{{Moved(track.DayFile(), row.tail.size(), side), 1}}))
            << legend;
      }
      track.Log.clear();
      EXPECT_EQ(track.Load().size(), 3u) << legend;
      EXPECT_TRUE(track.Log.empty()) << legend;
    }
  }
}

// After the first append of a run the end is checked again only when the
// file's size is not what the last append left: a torn append of another
// writer, or one of ours whose cut failed.
TEST(TrackAppender, ChecksAgainWhenTheSizeChangedAndNeverOverwritesASideFile) {
  Track track;
  const std::string earlier = track.DayFile() + ".torn-1";
  testing::WriteWholeFile(earlier, "a side file of an earlier run");
  TrackAppender appender;
  std::string expected;
  const auto append = [&](int second) {
    appender.Append(track.Path(), Sample(second), May17(9, 0, second), track.Sink());
    expected += Sample(second).Serialize();
  };
  const auto addBytes = [&](const std::string& bytes) {
    testing::WriteWholeFile(track.DayFile(), testing::ReadWholeFile(track.DayFile()) + bytes);
  };

  append(1);
  const std::string cut = Sample(5).Serialize().substr(0, 20);
  addBytes(cut);
  append(2);
  const std::string zeros(100, '\0');
  addBytes(zeros);
  append(3);
  // Another writer's whole record is kept where it is.
  addBytes(Sample(4).Serialize());
  expected += Sample(4).Serialize();
  append(6);

  EXPECT_EQ(testing::ReadWholeFile(track.DayFile()), expected);
  EXPECT_EQ(testing::ReadWholeFile(earlier), "a side file of an earlier run");
  const std::string second = track.DayFile() + ".torn-2";
  const std::string third = track.DayFile() + ".torn-3";
  EXPECT_EQ(testing::ReadWholeFile(second), cut);
  EXPECT_EQ(testing::ReadWholeFile(third), zeros);
  EXPECT_EQ(track.Log, (std::vector<LogLine>{{Moved(track.DayFile(), cut.size(), second), 1},
                                             {Moved(track.DayFile(), zeros.size(), third), 1}}));
  EXPECT_FALSE(std::filesystem::exists(track.DayFile() + ".torn-4"));
}

// Another writer (or a network drive that answers late) brings the day file
// into being just before the append opens it: its records stay.
TEST(TrackAppender, NeverEmptiesADayFileThatAppearsJustBeforeTheOpen) {
  class SecondWriter : public TrackAppender {
   protected:
    void Opening(const std::string& dayFile) override {
      if (!std::filesystem::exists(dayFile))
        testing::WriteWholeFile(dayFile, Sample(1).Serialize() + Sample(2).Serialize());
    }
  };
  Track track;
  SecondWriter appender;
  appender.Append(track.Path(), Sample(3), May17(9, 0, 3), track.Sink());
  EXPECT_EQ(testing::ReadWholeFile(track.DayFile()),
            Sample(1).Serialize() + Sample(2).Serialize() + Sample(3).Serialize());
  EXPECT_TRUE(track.Log.empty());
}

}  // namespace
}  // namespace orvitel
