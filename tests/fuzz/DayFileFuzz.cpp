// A day file of any bytes through the whole track path: loaded, its tail
// checked and mended by an append, loaded again, then made into subtitles.
// The first input byte is the video's length in seconds (up to 63), the
// second chooses the template, the rest is the day file. Checked: the load
// and the tail check agree; the mend keeps every record that loaded and moves
// exactly the bytes after them to a side file; the appended record loads back
// as it was written; the SRT time line never goes back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/TempDir.h"
#include "Check.h"
#include "core/DateTime.h"
#include "core/Errors.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "core/RegionalSettings.h"
#include "subtitles/MakeSubtitles.h"
#include "track/RecordPosition.h"
#include "track/TornTail.h"
#include "track/TrackAppender.h"
#include "track/TrackFiles.h"

namespace orvitel::fuzz {
namespace {

using testing::ReadWholeFile;
using testing::WriteWholeFile;

constexpr char kVideo[] = "CAM1_240517_134501_250.avi";
const char* const kTemplates[] = {
    "%GpsStatus% %Speed% %tSpeed% %Heading% %GPSDate% %GPSTime% %Latitude% %Longitude% "
    "%Satellites% %HDOP% %Altitude% %FixQuality%",
    "[%QustomText1%] %Date% %Time%",
};

TDateTime VideoStart() {
  TDateTime date = 0, time = 0;
  TryEncodeDate(2024, 5, 17, date);
  TryEncodeTime(13, 45, 1, 250, time);
  return date + time;
}

RecordList LoadList(const std::string& dir, TDateTime day) {
  RecordList records;
  std::string report;
  try {
    LoadRecords({dir, 0, 0}, WholeDays(day), records, report, nullptr);
  } catch (...) {
    Fail("loading the day files raised");
  }
  return records;
}

// The records as they would be written again.
std::vector<std::string> Load(const std::string& dir, TDateTime day) {
  std::vector<std::string> bytes;
  for (const auto& record : LoadList(dir, day)) bytes.push_back(record->Serialize());
  return bytes;
}

// The digits of "HH:MM:SS,mmm" from the position given, hours of any length.
int64_t TimeForm(const std::string& text, std::size_t& at) {
  int64_t hours = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9')
    hours = hours * 10 + text[at++] - '0';
  const auto two = [&](std::size_t from) {
    return (text[from] - '0') * 10 + (text[from + 1] - '0');
  };
  Require(at + 9 <= text.size() && text[at] == ':' && text[at + 3] == ':' && text[at + 6] == ',',
          "a time line of the SRT form");
  const int64_t ms = ((hours * 60 + two(at + 1)) * 60 + two(at + 4)) * 1000 +
                     (text[at + 7] - '0') * 100 + two(at + 8);
  at += 10;
  return ms;
}

// Each entry starts 1 ms after the one before ends, and ends no earlier
// than it starts but for the 1 ms of an entry of no length (a record on the
// boundary the entry starts at); returns the number of entries.
int64_t CheckTimeLine(const std::string& srt) {
  int64_t entries = 0, lastEnd = 0;
  for (std::size_t line = srt.find(" --> "); line != std::string::npos;
       line = srt.find(" --> ", line + 5)) {
    std::size_t at = srt.rfind("\r\n", line);
    at = at == std::string::npos ? 0 : at + 2;
    const int64_t start = TimeForm(srt, at);
    Require(srt.compare(at, 5, " --> ") == 0, "a time line of the SRT form");
    at += 5;
    const int64_t end = TimeForm(srt, at);
    Require(start == lastEnd + 1, "an entry starts 1 ms after the one before");
    Require(end >= start - 1, "the time line never goes back");
    lastEnd = end;
    ++entries;
  }
  return entries;
}

}  // namespace
}  // namespace orvitel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvitel;
  using namespace orvitel::fuzz;
  if (size < 2) return 0;
  static const testing::TempDir work;
  const std::string dir = IncludeTrailingPathDelimiter(work.Path());
  for (const auto& entry : std::filesystem::directory_iterator(work.Path()))
    std::filesystem::remove_all(entry.path());

  const TDateTime start = VideoStart();
  const std::string dayFile = GpsDataFileName(dir, start);
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  WriteWholeFile(dayFile, bytes);

  // The load and the tail check see the same records.
  const RecordList loadedRecords = LoadList(dir, start);
  std::vector<std::string> loaded;
  for (const auto& record : loadedRecords) loaded.push_back(record->Serialize());
  const int64_t size0 = static_cast<int64_t>(bytes.size());
  int64_t end = 0;
  try {
    end = EndOfLoadableRecords(dayFile, 0, size0);
  } catch (...) {
    Fail("the tail check raised");
  }
  Require(end >= 0 && end <= size0, "the loadable records end within the file");
  {
    WriteWholeFile(dayFile, bytes.substr(0, static_cast<std::size_t>(end)));
    Require(Load(dir, start) == loaded, "the records that load end where the tail check says");
    WriteWholeFile(dayFile, bytes);
  }

  // A plain record with a position and a custom text, or (as the second
  // byte chooses) the first record that loaded, whatever its values.
  // The plain one lies after the video, so that the video's records stay in
  // the order of the input.
  TGpsDataType record;
  record.LocalTime = start + 64.0 / 86400;
  record.Sample.GpsTime = record.LocalTime + 0.125;
  record.Sample.Speed = 12.5;
  record.Sample.Course = 90;
  record.Sample.Status = 4;
  record.TzBias = -0.125;
  record.CustomTexts = {{"cam", 1}};
  SetRecordPosition(record, 55.75, 37.62);
  if ((data[1] & 2) != 0 && !loadedRecords.empty()) record = *loadedRecords.front();
  TrackAppender appender;
  std::vector<std::string> appendLog;
  appender.Append(dir, record, start,
                  [&](const std::string& message, int32_t) { appendLog.push_back(message); });
  const std::string after = ReadWholeFile(dayFile);
  const std::string written = record.Serialize();
  Require(after == bytes.substr(0, static_cast<std::size_t>(end)) + written,
          "the mend keeps what loads and the record follows it");
  const std::string side = dayFile + ".torn-1";
  if (end < size0)
    Require(FileExists(side) && ReadWholeFile(side) == bytes.substr(static_cast<std::size_t>(end)),
            "the torn tail is in the side file");
  else
    Require(!FileExists(side), "no side file without a torn tail");
  std::vector<std::string> expected = loaded;
  expected.push_back(written);
  Require(Load(dir, start) == expected, "the appended record loads back");

  // Subtitles of the file as it is now.
  static const RegionalSettings regional = RegionalSettings::EnglishUS();
  const std::vector<TCustomText> live{{"live", 1}};
  SubtitleSettings settings;
  settings.Track = {dir, 0, (data[0] % 64) / 86400.0};
  settings.Texts[1] = kTemplates[data[1] % 2];
  settings.Template.MinSpeed = 2;
  settings.Template.CustomTexts = &live;
  settings.Template.Regional = &regional;
  SubtitleResult result;
  try {
    result = MakeSubtitles(dir + kVideo, settings, nullptr);
  } catch (...) {
    Fail("the subtitle run raised");
  }
  const std::string srt = ReadWholeFile(ChangeFileExt(dir + kVideo, ".srt"));
  Require(CheckTimeLine(srt) == result.Entries, "every entry is in the file");
  return 0;
}
