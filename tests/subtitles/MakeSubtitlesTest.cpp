#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "InDirectory.h"
#include "TempDir.h"
#include "core/Cp1251.h"
#include "core/Errors.h"
#include "core/Paths.h"
#include "subtitles/MakeSubtitles.h"
#include "track/RecordPosition.h"
#include "track/TrackFiles.h"

namespace orvitel {
namespace {

using testing::InDirectory;
using testing::TempDir;

const RegionalSettings kEnglish = RegionalSettings::EnglishUS();
const RegionalSettings kRussian = RegionalSettings::Russian();

TDateTime At(int year, int month, int day, int hour, int minute, int second, int ms) {
  TDateTime date = 0, time = 0;
  EXPECT_TRUE(TryEncodeDate(year, month, day, date));
  EXPECT_TRUE(TryEncodeTime(hour, minute, second, ms, time));
  return date + time;
}

// The start of the video names used below, and a time relative to it.
const TDateTime kStart250 = At(2024, 5, 17, 13, 45, 1, 250);
const TDateTime kStart000 = At(2024, 5, 17, 13, 45, 1, 0);
TDateTime After(TDateTime start, int64_t ms) {
  return static_cast<double>(DateTimeToMilliseconds(start) + ms) / 86400000.0;
}

struct LogLine {
  std::string Message;
  int32_t Level;
  bool operator==(const LogLine&) const = default;
};

struct Entry {
  std::string Range;
  std::string Text;
};

std::string Srt(const std::vector<Entry>& entries) {
  std::string out;
  int index = 1;
  for (const Entry& e : entries)
    out += std::to_string(index++) + "\r\n" + e.Range + "\r\n" + e.Text + "\r\n\r\n\r\n";
  return out;
}

// A track directory, the form's settings and a recording log.
class SubtitleRun {
 public:
  SubtitleRun() {
    Settings.Track = {Dir.Path() + kPathDelimiter, 0, 0};
    Settings.Template = {2, &Live, &kEnglish};
    Settings.Texts[2] = "[%tSpeed%]";
  }

  // A record stored so that, after the time shift, its LocalTime is local.
  void Record(TDateTime local, double speed, uint8_t status = 4) {
    TGpsDataType r;
    r.LocalTime = local + Settings.Track.TimeShift;
    r.Sample.GpsTime = local + 0.125;
    r.TzBias = -0.125;
    r.Sample.Speed = speed;
    r.Sample.Status = status;
    AppendRecord(Settings.Track.Dir, r, r.LocalTime);
  }

  SubtitleResult Make(const std::string& videoPath) {
    return MakeSubtitles(videoPath, Settings, [this](const std::string& m, int32_t level) {
      Log.push_back({m, level});
    });
  }

  std::string DayFile(TDateTime day) { return GpsDataFileName(Settings.Track.Dir, day); }

  TempDir Dir;
  TempDir VideoDir;
  std::vector<TCustomText> Live;
  SubtitleSettings Settings;
  std::vector<LogLine> Log;
};

std::string Found(const std::string& name, int count) {
  return Cp1251("Файл \"") + name + Cp1251("\" прочитан, ") + std::to_string(count) +
         Cp1251(" записей\r\n");
}
std::string Missing(const std::string& name) {
  return Cp1251("Файл \"") + name + Cp1251("\" не найден\r\n");
}
std::string Summary(int total, int withData) {
  return Cp1251("Записано ") + std::to_string(total) + Cp1251(" элементов. Из них ") +
         std::to_string(withData) + Cp1251(" содержат GPS данные");
}

TEST(MakeSubtitles, WorkedExampleByteForByte) {
  SubtitleRun run;
  run.Settings.Track.TimeShift = 1500.0 / 24 / 3600 / 1000;
  run.Settings.Track.VideoFileLength = 3.0 / 24 / 3600;
  run.Settings.Texts[2] = Cp1251("%Speed% км/ч %GpsStatus%");
  run.Settings.Texts[1] = "camera 1 is not this video's";
  run.Record(After(kStart250, 650), 10);     // A, 13:45:01.900
  run.Record(After(kStart250, 1750), 20.5);  // B, 13:45:03.000
  run.Record(After(kStart250, 2850), 30);    // C, 13:45:04.100
  const std::string video = run.VideoDir.File("CAM2_240517_134501_250.avi");
  run.Make(video);

  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_250.srt"),
            testing::ReadWholeFile(ORVITEL_TEST_DATA "/subtitles/worked-example.srt"));
  const TDateTime day = At(2024, 5, 17, 0, 0, 0, 0);
  const std::vector<LogLine> expected = {
      {Cp1251("Создаю субтитры для ") + video + "\r\n" +
           Cp1251("Декодированное время-дата: 5/17/2024 1:45:01 PM\r\n") +
           Missing(run.DayFile(day - 1)) + Found(run.DayFile(day), 3) +
           Missing(run.DayFile(day + 1)) + Summary(6, 5),
       5}};
  EXPECT_EQ(run.Log, expected);
}

TEST(MakeSubtitles, Utf8FilesBeginWithAByteOrderMarkAndHoldTheSameEntries) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 1.0 / 24 / 3600;
  run.Settings.Texts[2] = Cp1251("%tSpeed% км/ч «ок»");
  run.Record(After(kStart250, 650), 10);
  const std::string video = run.VideoDir.File("CAM2_240517_134501_250.avi");
  const SubtitleResult cp1251 = run.Make(video);
  const std::string cp1251Srt = run.VideoDir.Read("CAM2_240517_134501_250.srt");
  run.Settings.Encoding = SrtEncoding::Utf8;
  const SubtitleResult utf8 = run.Make(video);
  const std::string utf8Srt = run.VideoDir.Read("CAM2_240517_134501_250.srt");

  EXPECT_EQ(cp1251Srt.substr(0, 3), "1\r\n");
  EXPECT_EQ(utf8Srt, "\xEF\xBB\xBF" + Utf8FromCp1251(cp1251Srt));
  EXPECT_NE(utf8Srt.find("\r\n10 км/ч «ок»\r\n"), std::string::npos);
  for (const SubtitleResult& result : {cp1251, utf8}) {
    EXPECT_TRUE(result.Decoded);
    EXPECT_EQ(result.Entries, 3);
    EXPECT_EQ(result.WithData, 2);
  }
  EXPECT_FALSE(run.Make(run.VideoDir.File("video.avi")).Decoded);
}

struct Case {
  const char* legend;
  TDateTime start;
  const char* name;
  double lengthSeconds;
  std::vector<std::pair<int64_t, double>> records;  // ms after the start, speed
  std::vector<Entry> entries;
  int withData;
};

TEST(MakeSubtitles, EntryBoundariesAndFreshness) {
  const Case cases[] = {
      {"length 0: one entry to the next whole second, without data",
       kStart250,
       "CAM2_240517_134501_250.avi",
       0,
       {},
       {{"00:00:00,001 --> 00:00:00,750", "[]"}},
       0},
      {"length 0: a record before the next whole second ends the entry",
       kStart250,
       "CAM2_240517_134501_250.avi",
       0,
       {{300, 5}},
       {{"00:00:00,001 --> 00:00:00,300", "[]"}},
       0},
      {"negative length: an empty file", kStart250, "CAM2_240517_134501_250.avi", -1, {}, {}, 0},
      {"start on a whole second",
       kStart000,
       "CAM2_240517_134501_000.avi",
       1,
       {},
       {{"00:00:00,001 --> 00:00:01,000", "[]"}, {"00:00:01,001 --> 00:00:02,000", "[]"}},
       0},
      {"records only before the start are never used",
       kStart250,
       "CAM2_240517_134501_250.avi",
       1,
       {{-500, 1}, {-100, 2}},
       {{"00:00:00,001 --> 00:00:00,750", "[]"}, {"00:00:00,751 --> 00:00:01,750", "[]"}},
       0},
      {"a record on a whole second splits nothing; shown up to 2 s old",
       kStart250,
       "CAM2_240517_134501_250.avi",
       2,
       {{750, 7}},
       {{"00:00:00,001 --> 00:00:00,750", "[]"},
        {"00:00:00,751 --> 00:00:01,750", "[7]"},
        {"00:00:01,751 --> 00:00:02,750", "[7]"}},
       2},
      {"a gap of more than 2 s shows no data until the next record",
       kStart000,
       "CAM2_240517_134501_000.avi",
       5,
       {{500, 1}, {4500, 2}},
       {{"00:00:00,001 --> 00:00:00,500", "[]"},
        {"00:00:00,501 --> 00:00:01,000", "[1]"},
        {"00:00:01,001 --> 00:00:02,000", "[1]"},
        {"00:00:02,001 --> 00:00:03,000", "[]"},
        {"00:00:03,001 --> 00:00:04,000", "[]"},
        {"00:00:04,001 --> 00:00:04,500", "[]"},
        {"00:00:04,501 --> 00:00:05,000", "[2]"},
        {"00:00:05,001 --> 00:00:06,000", "[2]"}},
       4},
      {"a record set back before the start is passed over",
       kStart000,
       "CAM2_240517_134501_000.avi",
       2,
       {{500, 1}, {-3000, 2}, {1500, 3}},
       {{"00:00:00,001 --> 00:00:00,500", "[]"},
        {"00:00:00,501 --> 00:00:01,000", "[1]"},
        {"00:00:01,001 --> 00:00:01,500", "[1]"},
        {"00:00:01,501 --> 00:00:02,000", "[3]"},
        {"00:00:02,001 --> 00:00:03,000", "[3]"}},
       4},
      {"a record set back within the video is passed over too",
       kStart000,
       "CAM2_240517_134501_000.avi",
       3,
       {{500, 1}, {2500, 2}, {1200, 3}, {3500, 4}},
       {{"00:00:00,001 --> 00:00:00,500", "[]"},
        {"00:00:00,501 --> 00:00:01,000", "[1]"},
        {"00:00:01,001 --> 00:00:02,000", "[1]"},
        {"00:00:02,001 --> 00:00:02,500", "[1]"},
        {"00:00:02,501 --> 00:00:03,000", "[2]"},
        {"00:00:03,001 --> 00:00:03,500", "[2]"}},
       5},
      {"records of the next day's file are read",
       At(2024, 5, 17, 23, 59, 59, 0),
       "CAM2_240517_235959_000.avi",
       2,
       {{1500, 4}},
       {{"00:00:00,001 --> 00:00:01,000", "[]"},
        {"00:00:01,001 --> 00:00:01,500", "[]"},
        {"00:00:01,501 --> 00:00:02,000", "[4]"},
        {"00:00:02,001 --> 00:00:03,000", "[4]"}},
       2},
  };
  for (const Case& c : cases) {
    SubtitleRun run;
    run.Settings.Track.VideoFileLength = c.lengthSeconds / 24 / 3600;
    for (const auto& [offset, speed] : c.records) run.Record(After(c.start, offset), speed);
    run.Make(run.VideoDir.File(c.name));
    EXPECT_EQ(run.VideoDir.Read(ChangeFileExt(c.name, ".srt")), Srt(c.entries)) << c.legend;
    ASSERT_EQ(run.Log.size(), 1u) << c.legend;
    const std::string summary = Summary(static_cast<int>(c.entries.size()), c.withData);
    EXPECT_EQ(run.Log[0].Message.substr(run.Log[0].Message.size() - summary.size()), summary)
        << c.legend;
  }
}

TEST(MakeSubtitles, AVideoLongerThanADayKeepsCountingHours) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 90000.0 / 24 / 3600;
  run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));
  const std::string srt = run.VideoDir.Read("CAM2_240517_134501_000.srt");
  EXPECT_NE(srt.find("\r\n23:59:59,001 --> 24:00:00,000\r\n"), std::string::npos);
  const std::string last = "90001\r\n25:00:00,001 --> 25:00:01,000\r\n[]\r\n\r\n\r\n";
  ASSERT_GE(srt.size(), last.size());
  EXPECT_EQ(srt.substr(srt.size() - last.size()), last);
}

TEST(MakeSubtitles, SrtGoesBesideTheVideoReplacingAnOldOne) {
  SubtitleRun run;
  const std::string oneEntry = Srt({{"00:00:00,001 --> 00:00:00,750", "[]"}});
  // Several dots: only the last one's extension is replaced.
  run.VideoDir.Write("CAM2_240517_134501_250.part.srt", std::string(5000, 'x'));
  run.Make(run.VideoDir.File("CAM2_240517_134501_250.part.avi"));
  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_250.part.srt"), oneEntry);
  // No extension at all.
  run.Make(run.VideoDir.File("CAM2_240517_134501_250."));
  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_250.srt"), oneEntry);

  // A relative path gives a relative SRT path.
  const std::string relative =
      std::string("sub.dir") + kPathDelimiter + "CAM2_240517_134501_250.mp4";
  {
    const InDirectory in(run.VideoDir.Path());
    std::filesystem::create_directory("sub.dir");
    run.Make(relative);
  }
  EXPECT_EQ(
      run.VideoDir.Read(std::string("sub.dir") + kPathDelimiter + "CAM2_240517_134501_250.srt"),
      oneEntry);
  EXPECT_EQ(
      run.Log.back().Message.substr(0, Cp1251("Создаю субтитры для ").size() + relative.size()),
      Cp1251("Создаю субтитры для ") + relative);
}

TEST(MakeSubtitles, NameThatDoesNotDecodeMakesNoFile) {
  for (const char* name : {"video.avi", "CAM2_240517_134501_250", "CAM9_240517_134501_250.avi",
                           "CAM2_240230_134501_250.avi", ""}) {
    SubtitleRun run;
    run.Settings.Template.Regional = &kRussian;
    const std::string video = run.VideoDir.File(name);
    run.Make(video);
    const std::vector<LogLine> expected = {{Cp1251("Не удалось раскодировать имя файла!"), 1},
                                           {Cp1251("Создаю субтитры для ") + video + "\r\n" +
                                                Cp1251("Декодированное время-дата: 30.12.1899\r\n"),
                                            5}};
    EXPECT_EQ(run.Log, expected) << name;
    EXPECT_TRUE(std::filesystem::is_empty(run.VideoDir.Path())) << name;
  }
}

TEST(MakeSubtitles, ErrorsAreRaisedAfterTheReportIsLogged) {
  SubtitleRun run;
  run.Settings.Template.Regional = &kRussian;
  const std::string video =
      run.VideoDir.File("missing") + kPathDelimiter + "CAM2_240517_134501_250.avi";
  EXPECT_THROW(run.Make(video), EInOutError);
  const TDateTime day = At(2024, 5, 17, 0, 0, 0, 0);
  const std::vector<LogLine> expected = {
      {Cp1251("Создаю субтитры для ") + video + "\r\n" +
           Cp1251("Декодированное время-дата: 17.05.2024 13:45:01\r\n") +
           Missing(run.DayFile(day - 1)) + Missing(run.DayFile(day)) +
           Missing(run.DayFile(day + 1)),
       5}};
  EXPECT_EQ(run.Log, expected);
}

// A record whose values cannot be shown is shown as no data, once or for as
// long as it is the one in force; the run goes on and the report counts it.
TEST(MakeSubtitles, ARecordThatCannotBeShownShowsNoDataAndTheRunGoesOn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row {
    const char* legend;
    void (*corrupt)(TGpsDataType&, double nan);
  };
  const Row rows[] = {
      {"a speed beyond any integer", [](TGpsDataType& r, double) { r.Sample.Speed = 1e300; }},
      {"a heading beyond any integer", [](TGpsDataType& r, double) { r.Sample.Course = -1e30; }},
      {"a GPS time that is no number", [](TGpsDataType& r, double nan) { r.Sample.GpsTime = nan; }},
      {"a GPS time beyond the calendar", [](TGpsDataType& r, double) { r.Sample.GpsTime = 1e9; }},
  };
  for (const Row& row : rows) {
    SubtitleRun run;
    run.Settings.Track.VideoFileLength = 3.0 / 24 / 3600;
    run.Settings.Texts[2] = "[%tSpeed% %Heading% %GPSDate%]";
    run.Record(After(kStart000, 500), 1);
    TGpsDataType bad;
    bad.LocalTime = After(kStart000, 1500);
    bad.Sample.GpsTime = bad.LocalTime;
    row.corrupt(bad, nan);
    AppendRecord(run.Settings.Track.Dir, bad, bad.LocalTime);
    run.Record(After(kStart000, 2500), 3);
    run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));

    const std::string one = "[1 0 5/17/2024]", three = "[3 0 5/17/2024]", none = "[ --- ---]";
    EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_000.srt"),
              Srt({{"00:00:00,001 --> 00:00:00,500", none},
                   {"00:00:00,501 --> 00:00:01,000", one},
                   {"00:00:01,001 --> 00:00:01,500", one},
                   {"00:00:01,501 --> 00:00:02,000", none},
                   {"00:00:02,001 --> 00:00:02,500", none},
                   {"00:00:02,501 --> 00:00:03,000", three},
                   {"00:00:03,001 --> 00:00:04,000", three}}))
        << row.legend;
    ASSERT_EQ(run.Log.size(), 1u) << row.legend;
    const std::string tail = Found(run.DayFile(At(2024, 5, 17, 0, 0, 0, 0)), 3) +
                             Missing(run.DayFile(At(2024, 5, 18, 0, 0, 0, 0))) +
                             Cp1251("Записей, которые не удалось показать: 1\r\n") + Summary(7, 4);
    ASSERT_GE(run.Log[0].Message.size(), tail.size()) << row.legend;
    EXPECT_EQ(run.Log[0].Message.substr(run.Log[0].Message.size() - tail.size()), tail)
        << row.legend;
  }
}

TEST(MakeSubtitles, UnreadableDayFileIsLoggedAndTheRestIsWritten) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 1.0 / 24 / 3600;
  run.Record(After(kStart000, 500), 3);
  const TDateTime day = At(2024, 5, 17, 0, 0, 0, 0);
  testing::WriteWholeFile(run.DayFile(day + 1), "\x09garbage");
  std::filesystem::create_directory(run.DayFile(day - 1));
  run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));
  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_000.srt"),
            Srt({{"00:00:00,001 --> 00:00:00,500", "[]"},
                 {"00:00:00,501 --> 00:00:01,000", "[3]"},
                 {"00:00:01,001 --> 00:00:02,000", "[3]"}}));
  ASSERT_EQ(run.Log.size(), 2u);
  EXPECT_EQ(run.Log[0], (LogLine{Cp1251("При чтении файла ") + run.DayFile(day + 1) +
                                     Cp1251(" возникла ошибка: Incorrect version"),
                                 1}));
  EXPECT_NE(run.Log[1].Message.find(Missing(run.DayFile(day - 1)) + Found(run.DayFile(day), 1) +
                                    Summary(3, 2)),
            std::string::npos);
}

// The position a record holds reaches its entries; a record without one, and
// an entry without a record, show "---". Custom texts the record was taken
// with are not the live ones and never show.
TEST(MakeSubtitles, EntriesShowThePositionOfTheirRecord) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 3.0 / 24 / 3600;
  run.Settings.Texts[2] = "%Latitude% %Longitude% %tSpeed% [%QustomText1%]";
  run.Live = {{"live", 1}};
  const auto record = [&](int64_t ms, double speed, bool placed) {
    TGpsDataType r;
    r.LocalTime = After(kStart000, ms);
    r.Sample.GpsTime = r.LocalTime;
    r.Sample.Speed = speed;
    r.Sample.Status = 4;
    r.CustomTexts = {{"taken", 1}};
    if (placed) {
      EXPECT_TRUE(SetRecordPosition(r, 59.935475 + speed, -30.309196 - speed));
    }
    AppendRecord(run.Settings.Track.Dir, r, r.LocalTime);
  };
  record(500, 1, true);
  record(1500, 2, false);
  record(2500, 3, true);
  const SubtitleResult result = run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));
  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_000.srt"),
            Srt({{"00:00:00,001 --> 00:00:00,500", "--- ---  [live]"},
                 {"00:00:00,501 --> 00:00:01,000", "60.935475 -31.309196 1 [live]"},
                 {"00:00:01,001 --> 00:00:01,500", "60.935475 -31.309196 1 [live]"},
                 {"00:00:01,501 --> 00:00:02,000", "--- --- 2 [live]"},
                 {"00:00:02,001 --> 00:00:02,500", "--- --- 2 [live]"},
                 {"00:00:02,501 --> 00:00:03,000", "62.935475 -33.309196 3 [live]"},
                 {"00:00:03,001 --> 00:00:04,000", "62.935475 -33.309196 3 [live]"}}));
  EXPECT_EQ(result.WithData, 6);
}

// A version-4 record shows its satellites, HDOP, altitude and quality; an
// older record, or a value the receiver did not give, shows "---".
TEST(MakeSubtitles, EntriesShowTheReceiversValuesOfVersion4Records) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 2.0 / 24 / 3600;
  run.Settings.Texts[2] = "%Satellites% %HDOP% %Altitude% %FixQuality%";
  const auto record = [&](int64_t ms, bool extras, std::optional<int32_t> quality) {
    TGpsDataType r;
    r.LocalTime = After(kStart000, ms);
    r.Sample.GpsTime = r.LocalTime;
    r.Sample.Status = 4;
    r.Sample.Satellites = 9;
    r.Sample.Hdop = 0.88;
    r.Sample.Altitude = -12.5;
    r.Sample.FixQuality = quality;
    r.HoldsExtras = extras;
    AppendRecord(run.Settings.Track.Dir, r, r.LocalTime);
  };
  record(500, false, 2);
  record(1000, true, 2);
  record(1500, true, std::nullopt);
  run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));
  EXPECT_EQ(run.VideoDir.Read("CAM2_240517_134501_000.srt"),
            Srt({{"00:00:00,001 --> 00:00:00,500", "--- --- --- ---"},
                 {"00:00:00,501 --> 00:00:01,000", "--- --- --- ---"},
                 {"00:00:01,001 --> 00:00:01,500", "9 0.9 -13 2"},
                 {"00:00:01,501 --> 00:00:02,000", "9 0.9 -13 ---"},
                 {"00:00:02,001 --> 00:00:03,000", "9 0.9 -13 ---"}}));
}

TEST(MakeSubtitles, AnyTemplateBytesAndCustomTexts) {
  SubtitleRun run;
  run.Settings.Track.VideoFileLength = 1.0 / 24 / 3600;
  std::string anyBytes;
  for (int c = 0; c < 256; ++c) anyBytes += static_cast<char>(c);
  run.Settings.Texts[2] = anyBytes + "%QustomText1%%" + anyBytes;
  run.Live = {{"%QustomText1%", 1}};
  run.Make(run.VideoDir.File("CAM2_240517_134501_000.avi"));
  const std::string text = anyBytes + "%QustomText1%%" + anyBytes;
  EXPECT_EQ(
      run.VideoDir.Read("CAM2_240517_134501_000.srt"),
      Srt({{"00:00:00,001 --> 00:00:01,000", text}, {"00:00:01,001 --> 00:00:02,000", text}}));
}

// Records that load but hold any bits, files cut anywhere: the run either
// completes or ends with an error, and its report is logged either way.
TEST(MakeSubtitles, CorruptTrackFilesNeverCrashOrHang) {
  uint64_t seed = 0x9E3779B97F4A7C15u;
  const auto random = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  const auto anyDouble = [&] { return std::bit_cast<double>(random()); };
  const TDateTime day = At(2024, 5, 17, 0, 0, 0, 0);
  for (int round = 0; round < 40; ++round) {
    SubtitleRun run;
    run.Settings.Track.VideoFileLength = 10.0 / 24 / 3600;
    run.Settings.Texts[2] = "%Speed% %tSpeed% %Heading% %GPSDate% %GPSTime% %GpsStatus%";
    for (int file = -1; file <= 1; ++file) {
      std::string bytes;
      for (int k = 0; k < 30; ++k) {
        TGpsDataType r;
        const bool sane = random() % 3 != 0;
        r.LocalTime =
            sane ? After(kStart250, static_cast<int64_t>(random() % 12000) - 1000) : anyDouble();
        r.Sample.GpsTime = random() % 2 ? r.LocalTime : anyDouble();
        r.Sample.Speed = random() % 2 ? 12.5 : anyDouble();
        r.Sample.Course = random() % 2 ? 90 : anyDouble();
        r.TzBias = random() % 2 ? -0.125 : anyDouble();
        r.Sample.Status = static_cast<uint8_t>(random());
        bytes += r.Serialize();
      }
      if (round % 4 == 1) bytes.resize(random() % bytes.size());
      if (round % 4 == 2) bytes[random() % bytes.size()] = static_cast<char>(random());
      testing::WriteWholeFile(run.DayFile(day + file), bytes);
    }
    const std::string video = run.VideoDir.File("CAM2_240517_134501_250.avi");
    bool raised = false;
    try {
      run.Make(video);
    } catch (const Exception&) {
      raised = true;
    }
    ASSERT_FALSE(run.Log.empty()) << round;
    EXPECT_EQ(run.Log.back().Level, 5) << round;
    EXPECT_EQ(run.Log.back().Message.find(Cp1251("Записано")) == std::string::npos, raised)
        << round;
    EXPECT_TRUE(std::filesystem::exists(ChangeFileExt(video, ".srt"))) << round;
  }
}

}  // namespace
}  // namespace orvitel
