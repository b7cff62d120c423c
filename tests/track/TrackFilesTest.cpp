#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestDates.h"
#include "core/Cp1251.h"
#include "core/Paths.h"
#include "track/BinaryFile.h"
#include "track/DayFileReader.h"
#include "track/RecordPosition.h"
#include "track/TornTail.h"
#include "track/TrackFiles.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace orvitel {
namespace {

using testing::Day;
using testing::TempDir;

TDateTime At(TDateTime day, int hour, int minute, int second, int ms = 0) {
  return day + ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + ms) / 86400000.0;
}

std::string DirOf(const TempDir& dir) { return dir.Path() + kPathDelimiter; }

TGpsDataType Sample(TDateTime local, double speed = 0) {
  TGpsDataType r;
  r.LocalTime = local;
  r.Sample.Speed = speed;
  return r;
}

struct LogLine {
  std::string Message;
  int32_t Level;
};

// Loads with a log that records what it is given.
struct Loader {
  explicit Loader(TrackLoadSettings settings) : Settings(std::move(settings)) {}
  TrackLoadSettings Settings;
  RecordList Records;
  std::string Report;
  std::vector<LogLine> Log;

  void Load(int64_t startDay) {
    LoadRecords(Settings, startDay, Records, Report, [this](const std::string& m, int32_t level) {
      Log.push_back({m, level});
    });
  }
};

std::string NotFound(const std::string& name) {
  return Cp1251("Файл \"") + name + Cp1251("\" не найден\r\n");
}
std::string ReadLine(const std::string& name, int count) {
  return Cp1251("Файл \"") + name + Cp1251("\" прочитан, ") + std::to_string(count) +
         Cp1251(" записей\r\n");
}

TEST(TrackFileName, DateOfTheDayInAFixedFormat) {
  const TDateTime day = Day(2024, 5, 17);
  EXPECT_EQ(GpsDataFileName("D:\\Track\\", At(day, 13, 45, 0)), "D:\\Track\\2024-05-17.gpsdat");
  EXPECT_EQ(GpsDataFileName("/t/", At(day, 23, 59, 59, 900)), "/t/2024-05-17.gpsdat");
  EXPECT_EQ(GpsDataFileName("/t/", Day(2024, 1, 2)), "/t/2024-01-02.gpsdat");
  EXPECT_EQ(GpsDataFileName("/t/", Day(987, 1, 2)), "/t/0987-01-02.gpsdat");
  // The directory is used as it stands.
  EXPECT_EQ(GpsDataFileName("track", day), "track2024-05-17.gpsdat");
  EXPECT_EQ(GpsDataFileName("", day), "");
}

TEST(FillRecord, TakesTheTickValuesAndLeavesTextsAndExtras) {
  struct Row {
    long double course;
    double heading;
  };
  const Row rows[] = {{180.5L, 180}, {181.5L, 182},  {359.6L, 360}, {0.5L, 0},
                      {0.4L, 0},     {271.49L, 271}, {1.5L, 2}};
  for (const Row& row : rows) {
    TGpsDataType r;
    r.CustomTexts = {{"kept", 4}};
    r.Extra1[0] = 7;
    GpsSample tick;
    tick.GpsTime = 45429.375;
    tick.Status = 4;
    tick.Speed = 12.3L;  // more digits than the record's double keeps
    tick.Course = row.course;
    FillRecord(r, 45429.5, tick, -180);
    EXPECT_EQ(r.Sample.Course, row.heading) << static_cast<double>(row.course);
    EXPECT_EQ(r.LocalTime, 45429.5);
    EXPECT_EQ(r.Sample.GpsTime, 45429.375);
    EXPECT_EQ(r.Sample.Speed, 12.3);
    EXPECT_EQ(r.Sample.Status, 4);
    EXPECT_EQ(r.TzBias, -0.125);
    EXPECT_EQ(r.Extra1[0], 7);
    ASSERT_EQ(r.CustomTexts.size(), 1u);
  }
  TGpsDataType r;
  FillRecord(r, 0, GpsSample(), 330);
  EXPECT_DOUBLE_EQ(r.TzBias, 330.0 / 1440.0);
}

// The live record keeps the position only where its spare fields can carry
// it, so that it shows what a record read back from its file would show.
TEST(FillRecord, KeepsOnlyAPositionTheRecordCanHold) {
  const struct {
    const char* legend;
    std::optional<GeoPosition> given;
    std::optional<GeoPosition> kept;
  } rows[] = {
      {"none", std::nullopt, std::nullopt},
      {"a place", GeoPosition{55.75, 37.61}, GeoPosition{55.75, 37.61}},
      {"on the equator", GeoPosition{0, 37.61}, GeoPosition{0, 37.61}},
      {"the point 0, 0", GeoPosition{0, 0}, std::nullopt},
      {"beyond the pole", GeoPosition{90.5, 10}, std::nullopt},
  };
  for (const auto& row : rows) {
    GpsSample tick;
    tick.Position = row.given;
    TGpsDataType r;
    SetRecordPosition(r, 1, 2);
    FillRecord(r, 0, tick, 0);
    EXPECT_EQ(r.Sample.Position, row.kept) << row.legend;
  }
}

TEST(AppendRecord, CreatesTheDayFileAndAppendsInOrder) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  TGpsDataType first = Sample(At(day, 23, 59, 59, 900));
  first.Sample.GpsTime = At(day + 1, 0, 0, 2);  // already the next UTC day: the PC's date counts
  first.CustomTexts = {{"abc", 3}};
  AppendRecord(DirOf(dir), first, first.LocalTime);
  const std::string name = GpsDataFileName(DirOf(dir), day);
  EXPECT_EQ(testing::ReadWholeFile(name), first.Serialize());

  const TGpsDataType second = Sample(At(day, 23, 59, 59, 950), 5);
  AppendRecord(DirOf(dir), second, second.LocalTime);
  EXPECT_EQ(testing::ReadWholeFile(name), first.Serialize() + second.Serialize());
  EXPECT_FALSE(std::filesystem::exists(GpsDataFileName(DirOf(dir), day + 1)));
}

TEST(AppendRecord, FailuresAreSilent) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  // No directory set: nothing is recorded.
  EXPECT_NO_THROW(AppendRecord("", Sample(day), day));
  // A directory that does not exist.
  EXPECT_NO_THROW(AppendRecord(DirOf(dir) + "missing" + kPathDelimiter, Sample(day), day));
  // A directory in the place of the day file.
  std::filesystem::create_directory(GpsDataFileName(DirOf(dir), day));
  EXPECT_NO_THROW(AppendRecord(DirOf(dir), Sample(day), day));
  EXPECT_TRUE(std::filesystem::is_directory(GpsDataFileName(DirOf(dir), day)));
}

TEST(AppendRecord, FileStaysReadableWhileAnotherOpenerHoldsIt) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  AppendRecord(DirOf(dir), Sample(At(day, 10, 0, 0)), day);
  const std::string name = GpsDataFileName(DirOf(dir), day);
  TBinaryFile reader(name, TBinaryFile::Mode::Read);
  TBinaryFile writer(name, TBinaryFile::Mode::ReadWrite);
  AppendRecord(DirOf(dir), Sample(At(day, 10, 0, 1)), day);
  Loader loader({DirOf(dir), 0, 0});
  loader.Load(static_cast<int64_t>(day));
  EXPECT_EQ(loader.Records.size(), 2u);
}

// The cut an append makes after a failed write, on both targets.
TEST(AppendRecord, CutBackRestoresTheOldLength) {
  TempDir dir;
  dir.Write("day.gpsdat", "0123456789");
  TBinaryFile file(dir.File("day.gpsdat"), TBinaryFile::Mode::ReadWrite);
  file.SeekToEnd();
  const int64_t length = file.Position();
  file.Write("partial record", 14);
  EXPECT_TRUE(file.CloseAndTruncate(length));
  EXPECT_EQ(dir.Read("day.gpsdat"), "0123456789");
}

#ifndef _WIN32
// Appends in a child process whose file size limit ends inside the record,
// as a full disk would; returns the child's exit status.
int AppendWithSizeLimit(const std::string& dir, const TGpsDataType& record, TDateTime time,
                        off_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);  // a failed write instead of a killed process
    rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_FSIZE, &cap) != 0) _exit(2);
    AppendRecord(dir, record, time);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST(AppendRecord, AWriteFailingInsideARecordLeavesNoPartOfIt) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  std::vector<TGpsDataType> written;
  for (int i = 0; i < 3; ++i) {
    TGpsDataType r = Sample(At(day, 8, 0, i), i);
    r.CustomTexts = {{"text " + std::to_string(i), i}};
    AppendRecord(DirOf(dir), r, day);
    written.push_back(r);
  }
  const std::string name = GpsDataFileName(DirOf(dir), day);
  const auto before = std::filesystem::file_size(name);

  TGpsDataType big = Sample(At(day, 8, 0, 5));
  big.CustomTexts = {{std::string(200, 'x'), 1}};
  const int status = AppendWithSizeLimit(DirOf(dir), big, day, static_cast<off_t>(before + 30));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(std::filesystem::file_size(name), before);

  // The next append works and every record loads in step.
  const TGpsDataType after = Sample(At(day, 8, 0, 6), 9);
  AppendRecord(DirOf(dir), after, day);
  written.push_back(after);
  Loader loader({DirOf(dir), 0, 0});
  loader.Load(static_cast<int64_t>(day));
  EXPECT_TRUE(loader.Log.empty());
  ASSERT_EQ(loader.Records.size(), written.size());
  for (size_t i = 0; i < written.size(); ++i)
    EXPECT_EQ(loader.Records[i]->Serialize(), written[i].Serialize()) << i;
}
#endif

// Positions and sizes past 32 bits, on both targets. The records lie after
// a hole, which a sparse file keeps off the disk.
TEST(DayFile, RecordsPast2And4GiB) {
  const TDateTime day = Day(2024, 5, 17);
  const TGpsDataType first = Sample(At(day, 7, 0, 0), 1);
  const TGpsDataType second = Sample(At(day, 7, 0, 1), 2);
  const int64_t recordSize = static_cast<int64_t>(first.Serialize().size());
  for (const int64_t at : {(int64_t{1} << 31) + 5, (int64_t{1} << 32) + 5}) {
    TempDir dir;
    const std::string name = dir.File("big.gpsdat");
    try {
      TBinaryFile file(name, TBinaryFile::Mode::OpenOrCreate);
      file.Seek(at);
      first.SaveToFile(file);
      file.Close();
    } catch (const EInOutError& error) {
      GTEST_SKIP() << "the file system refused a sparse file of " << at
                   << " bytes: " << error.what();
    }

    // An append, and the cut after a failed one.
    TBinaryFile writer(name, TBinaryFile::Mode::ReadWrite);
    writer.SeekToEnd();
    EXPECT_EQ(writer.Position(), at + recordSize);
    second.SaveToFile(writer);
    writer.Write("part", 4);
    EXPECT_TRUE(writer.CloseAndTruncate(at + 2 * recordSize));

    TBinaryFile reader(name, TBinaryFile::Mode::Read);
    EXPECT_EQ(reader.Size(), at + 2 * recordSize);
    reader.Seek(at);
    std::vector<std::string> read;
    EXPECT_EQ(ReadDayFile(reader, [&](TGpsDataType&& r) { read.push_back(r.Serialize()); }), 2);
    EXPECT_EQ(read, (std::vector<std::string>{first.Serialize(), second.Serialize()})) << at;

    // A torn end found and moved.
    TBinaryFile torn(name, TBinaryFile::Mode::ReadWrite);
    torn.SeekToEnd();
    torn.Write("\x03torn", 5);
    const int64_t size = torn.Size();
    const int64_t end = EndOfLoadableRecords(name, at, size);
    EXPECT_EQ(end, at + 2 * recordSize);
    EXPECT_EQ(MoveTornTail(torn, end, size), name + ".torn-1");
    EXPECT_EQ(torn.Size(), end);
    EXPECT_EQ(dir.Read("big.gpsdat.torn-1"), "\x03torn");
  }
}

TEST(LoadRecords, ReadsTheDayBeforeToTheDayAfterTheVideo) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  const auto name = [&](int offset) { return GpsDataFileName(DirOf(dir), day + offset); };
  struct Row {
    double videoSeconds;
    int lastOffset;  // the last day read, relative to the start day
  };
  const Row rows[] = {{0, 1}, {86399, 1}, {86401, 2}, {3 * 86400, 4}, {-1, 1}};
  for (const Row& row : rows) {
    Loader loader({DirOf(dir), 0, row.videoSeconds / 24 / 3600});
    loader.Load(static_cast<int64_t>(day));
    std::string expected;
    for (int offset = -1; offset <= row.lastOffset; ++offset) expected += NotFound(name(offset));
    EXPECT_EQ(loader.Report, expected) << row.videoSeconds;
    EXPECT_TRUE(loader.Records.empty());
  }
}

TEST(LoadRecords, EmptyDirectorySettingFindsNothing) {
  Loader loader({"", 0, 0});
  loader.Load(45429);
  EXPECT_EQ(loader.Report, NotFound("") + NotFound("") + NotFound(""));
}

TEST(LoadRecords, RecordsInDayOrderWithTheTimeShiftApplied) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  const double shift = 1500.0 / 24 / 3600 / 1000;
  AppendRecord(DirOf(dir), Sample(At(day - 1, 22, 0, 0), 1), day - 1);
  AppendRecord(DirOf(dir), Sample(At(day, 0, 0, 1), 2), day);
  AppendRecord(DirOf(dir), Sample(At(day, 13, 0, 0), 3), day);
  testing::WriteWholeFile(GpsDataFileName(DirOf(dir), day + 1), "");  // an empty file

  Loader loader({DirOf(dir), shift, 0});
  loader.Load(static_cast<int64_t>(day));
  EXPECT_EQ(loader.Report, ReadLine(GpsDataFileName(DirOf(dir), day - 1), 1) +
                               ReadLine(GpsDataFileName(DirOf(dir), day), 2) +
                               ReadLine(GpsDataFileName(DirOf(dir), day + 1), 0));
  ASSERT_EQ(loader.Records.size(), 3u);
  EXPECT_EQ(loader.Records[0]->Sample.Speed, 1);
  EXPECT_EQ(loader.Records[1]->Sample.Speed, 2);
  EXPECT_EQ(loader.Records[2]->Sample.Speed, 3);
  // 00:00:01.000 moved back by 1.5 s lies in the day before.
  EXPECT_EQ(DateTimeToMilliseconds(loader.Records[1]->LocalTime),
            DateTimeToMilliseconds(At(day - 1, 23, 59, 59, 500)));
  EXPECT_TRUE(loader.Log.empty());
}

TEST(LoadRecords, AnUnreadableRecordEndsItsFileOnly) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  const std::string bad = GpsDataFileName(DirOf(dir), day);
  const std::string cut = GpsDataFileName(DirOf(dir), day + 1);
  const std::string r1 = Sample(At(day, 1, 0, 0), 1).Serialize();
  const std::string r2 = Sample(At(day, 1, 0, 1), 2).Serialize();
  const std::string r4 = Sample(At(day, 1, 0, 3), 4).Serialize();
  testing::WriteWholeFile(bad, r1 + r2 + std::string("\x07") + r1.substr(1) + r4);
  testing::WriteWholeFile(cut, r1 + r2.substr(0, 40));
  AppendRecord(DirOf(dir), Sample(At(day - 1, 5, 0, 0), 7), day - 1);

  Loader loader({DirOf(dir), 0, 0});
  loader.Load(static_cast<int64_t>(day));
  // The bad files make no report line; the good one before them does.
  EXPECT_EQ(loader.Report, ReadLine(GpsDataFileName(DirOf(dir), day - 1), 1));
  ASSERT_EQ(loader.Records.size(), 4u);
  EXPECT_EQ(loader.Records[0]->Sample.Speed, 7);
  EXPECT_EQ(loader.Records[1]->Sample.Speed, 1);
  EXPECT_EQ(loader.Records[2]->Sample.Speed, 2);
  EXPECT_EQ(loader.Records[3]->Sample.Speed, 1);
  ASSERT_EQ(loader.Log.size(), 2u);
  EXPECT_EQ(loader.Log[0].Message,
            Cp1251("При чтении файла ") + bad + Cp1251(" возникла ошибка: Incorrect version"));
  EXPECT_EQ(loader.Log[0].Level, 1);
  EXPECT_EQ(loader.Log[1].Message, Cp1251("При чтении файла ") + cut +
                                       Cp1251(" возникла ошибка: Read beyond end of file"));
  EXPECT_EQ(loader.Log[1].Level, 1);
}

// The recorder appends to the day file while a subtitle run reads it.
TEST(LoadRecords, ReadsOnWhileRecordsArrive) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  const std::string name = GpsDataFileName(DirOf(dir), day);
  const std::string partial = Sample(At(day, 9, 0, 9), 9).Serialize().substr(0, 30);
  struct Row {
    const char* legend;
    bool endsPartial;  // a record still being written when the load ends
  };
  for (const Row row : {Row{"whole records", false}, Row{"then a partial one", true}}) {
    testing::WriteWholeFile(name, Sample(At(day, 9, 0, 0), 1).Serialize());
    TrackLoadSettings settings{DirOf(dir), 0, 0};
    std::vector<double> speeds;
    std::string report;
    std::vector<LogLine> log;
    LoadRecords(
        settings, static_cast<int64_t>(day),
        [&](TGpsDataType&& record) {
          speeds.push_back(record.Sample.Speed);
          if (speeds.size() == 1) {
            AppendRecord(DirOf(dir), Sample(At(day, 9, 0, 1), 2), day);
            AppendRecord(DirOf(dir), Sample(At(day, 9, 0, 2), 3), day);
          }
          if (speeds.size() == 3 && row.endsPartial) {
            const std::string whole = testing::ReadWholeFile(name) + partial;
            testing::WriteWholeFile(name, whole);
          }
        },
        report,
        [&](const std::string& m, int32_t level) {
          log.push_back({m, level});
        });
    EXPECT_EQ(speeds, (std::vector<double>{1, 2, 3})) << row.legend;
    EXPECT_TRUE(log.empty()) << row.legend;
    EXPECT_NE(report.find(ReadLine(name, 3)), std::string::npos) << row.legend;
  }
}

TEST(LoadRecords, ADirectoryNamedLikeADayFileIsNotAFile) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  std::filesystem::create_directory(GpsDataFileName(DirOf(dir), day));
  Loader loader({DirOf(dir), 0, 0});
  loader.Load(static_cast<int64_t>(day));
  EXPECT_NE(loader.Report.find(NotFound(GpsDataFileName(DirOf(dir), day))), std::string::npos);
  EXPECT_TRUE(loader.Log.empty());
}

TEST(LoadRecords, EmptiesTheListAndReportFirst) {
  Loader loader({"", 0, 0});
  loader.Records.push_back(std::make_unique<TGpsDataType>());
  loader.Report = "old";
  loader.Load(45429);
  EXPECT_TRUE(loader.Records.empty());
  EXPECT_EQ(loader.Report.substr(0, 3), NotFound("").substr(0, 3));
}

TEST(LoadRecords, RandomBytesNeverCrash) {
  TempDir dir;
  const TDateTime day = Day(2024, 5, 17);
  uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    std::string bytes(seed % 300, '\0');
    for (char& c : bytes) {
      seed = seed * 1664525u + 1013904223u;
      c = static_cast<char>(seed >> 24);
    }
    if (round % 3 == 0 && !bytes.empty()) bytes[0] = static_cast<char>(1 + round % 3);
    testing::WriteWholeFile(GpsDataFileName(DirOf(dir), day), bytes);
    Loader loader({DirOf(dir), 0, 0});
    EXPECT_NO_THROW(loader.Load(static_cast<int64_t>(day)));
    EXPECT_LE(loader.Log.size(), 1u);
  }
}

}  // namespace
}  // namespace orvitel
