// orvitel-track: daily track files from the command line.
//   orvitel-track dump <file>
//       one line per record; a record that cannot be read ends the dump with
//       its error on stderr and exit status 1
//   orvitel-track add <dir> <local time> <speed> [status] [bias minutes] [pos=lat,lon]
//                     [index=text ...]
//       appends one record to the day file of its local time, as the
//       recorder does; the GPS time is the local time plus the bias
//   orvitel-track drive <dir> <first local time> <count> [step ms] [pos=lat,lon]
//       appends count records step apart (1000 ms by default), with a speed
//       and course that change along the way: a sample drive, which moves
//       from the position when one is given
//   orvitel-track export --gpx|--csv [--from time] [--to time] [-o file] <file or dir>...
//       the records of day files, or of a directory's day files, as a GPX
//       track or as CSV (see ExportCommand.cpp)
//   orvitel-track report [--videos dir]... [-o file.html] <file or dir>...
//       the day as one offline HTML page: route, speed over time, videos
//       (see ReportPage.h)
// Times are yyyy-mm-ddThh:mm:ss.zzz; dir is an existing folder, with or
// without its trailing separator. A record that cannot be written ends the
// command with the day file and the reason on stderr and exit status 1.
// Positions are degrees, north and east positive, with a '.' decimal point.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "CheckedAppender.h"
#include "ExportCommand.h"
#include "ReportCommand.h"
#include "ToolPlatform.h"
#include "TrackText.h"
#include "core/Numbers.h"
#include "track/BinaryFile.h"
#include "track/RecordPosition.h"
#include "track/TrackFiles.h"

using namespace orvitel;

namespace {

constexpr int kDefaultBiasMinutes = -180;
constexpr double kMinutesPerDay = 1440.0;
constexpr char kPositionPrefix[] = "pos=";
// A sample drive moves over a flat earth: near enough for a few kilometres.
constexpr double kMetresPerDegree = 111320.0;
constexpr double kKmPerHourInMetresPerSecond = 3.6;

const char kUsage[] =
    "usage: orvitel-track dump <file>\n"
    "       orvitel-track add <dir> <local time> <speed> [status] [bias minutes] "
    "[pos=lat,lon] [index=text ...]\n"
    "       orvitel-track drive <dir> <first local time> <count> [step ms] "
    "[pos=lat,lon]\n"
    "       orvitel-track export --gpx|--csv [--from time] [--to time] [-o file] "
    "<file or dir>...\n"
    "       orvitel-track report [--videos dir]... [-o file.html] <file or dir>...\n"
    "Times are yyyy-mm-ddThh:mm:ss.zzz (the milliseconds may be left out); export's\n"
    "--from and --to also take \"yyyy-mm-dd hh:nn:ss\" or a date alone.\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// The usage, after the value that made no sense.
int BadValue(const char* command, const std::string& what, const std::string& value) {
  std::fprintf(stderr, "orvitel-track %s: \"%s\" is not %s\n", command, value.c_str(),
               what.c_str());
  return Usage();
}

constexpr char kTimeForm[] = "a time (yyyy-mm-ddThh:mm:ss.zzz)";

int Dump(const std::string& path) {
  TBinaryFile file(path, TBinaryFile::Mode::Read);
  const int64_t size = file.Size();
  while (file.Position() < size) {
    TGpsDataType record;
    try {
      record.LoadFromFile(file);
    } catch (const std::exception& error) {
      tools::WriteFormatted(stderr, "%s\n", error.what());
      return 1;
    }
    std::printf("%s\n", tools::DescribeRecord(record).c_str());
  }
  return 0;
}

bool ParseInt(const std::string& text, int32_t& value) { return TryStrToInt(text, value); }

bool IsPosition(const std::string& arg) { return arg.rfind(kPositionPrefix, 0) == 0; }

// "pos=lat,lon" into a position within +-90 / +-180 degrees.
std::optional<GeoPosition> ParsePosition(const std::string& arg) {
  const std::string text = arg.substr(sizeof kPositionPrefix - 1);
  const size_t comma = text.find(',');
  long double latitude = 0, longitude = 0;
  if (comma == std::string::npos || !TryStrToFloat(text.substr(0, comma), latitude, '.') ||
      !TryStrToFloat(text.substr(comma + 1), longitude, '.'))
    return std::nullopt;
  TGpsDataType probe;
  if (!SetRecordPosition(probe, static_cast<double>(latitude), static_cast<double>(longitude)))
    return std::nullopt;
  return GeoPosition{static_cast<double>(latitude), static_cast<double>(longitude)};
}

int Add(int argc, char** argv) {
  if (argc < 5) return Usage();
  const auto local = tools::ParseTimestamp(argv[3]);
  if (!local) return BadValue("add", kTimeForm, argv[3]);
  char* end = nullptr;
  const double speed = std::strtod(argv[4], &end);
  int32_t status = 4, bias = kDefaultBiasMinutes;
  if (!local || *end != '\0' || (argc > 5 && !ParseInt(argv[5], status)) ||
      (argc > 6 && !ParseInt(argv[6], bias)))
    return Usage();
  TGpsDataType record;
  GpsSample sample;
  sample.GpsTime = *local + bias / kMinutesPerDay;
  sample.Status = static_cast<uint8_t>(status);
  sample.Speed = speed;
  FillRecord(record, *local, sample, bias);
  for (int i = 7; i < argc; ++i) {
    const std::string entry = argv[i];
    if (IsPosition(entry)) {
      const auto position = ParsePosition(entry);
      if (!position) return Usage();
      SetRecordPosition(record, position->Latitude, position->Longitude);
      continue;
    }
    const size_t eq = entry.find('=');
    int32_t index = 0;
    if (eq == std::string::npos || !ParseInt(entry.substr(0, eq), index)) return Usage();
    record.CustomTexts.push_back({tools::ProgramTextFromTool(entry.substr(eq + 1)), index});
  }
  return tools::CheckedAppender().Append(tools::FolderPrefix(argv[2]), record, record.LocalTime)
             ? 0
             : 1;
}

// Where a drive at this speed and course is after the step.
GeoPosition Moved(const GeoPosition& from, double kmPerHour, double course, int32_t stepMs) {
  constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
  // A degree of longitude shrinks towards the poles; at a pole, never to nothing.
  constexpr double kMinParallelScale = 1e-6;
  const double metres = kmPerHour / kKmPerHourInMetresPerSecond * stepMs / 1000.0;
  const double north = metres * std::cos(course * kRadiansPerDegree) / kMetresPerDegree;
  const double east = metres * std::sin(course * kRadiansPerDegree) / kMetresPerDegree /
                      std::max(std::cos(from.Latitude * kRadiansPerDegree), kMinParallelScale);
  return {std::clamp(from.Latitude + north, -kMaxLatitude, kMaxLatitude),
          std::remainder(from.Longitude + east, 2 * kMaxLongitude)};
}

int Drive(int argc, char** argv) {
  if (argc < 5) return Usage();
  const auto first = tools::ParseTimestamp(argv[3]);
  if (!first) return BadValue("drive", kTimeForm, argv[3]);
  int32_t count = 0, step = 1000;
  if (!first || !ParseInt(argv[4], count)) return Usage();
  std::optional<GeoPosition> position;
  for (int i = 5; i < argc; ++i) {
    const std::string arg = argv[i];
    if (IsPosition(arg) && !position) {
      position = ParsePosition(arg);
      if (!position) return Usage();
    } else if (i != 5 || !ParseInt(arg, step)) {
      return Usage();
    }
  }
  const std::string dir = tools::FolderPrefix(argv[2]);
  tools::CheckedAppender appender;
  TGpsDataType record;
  for (int32_t i = 0; i < count; ++i) {
    const TDateTime local = *first + static_cast<double>(i) * step / 86400000.0;
    // Speeds up, cruises and slows down again, rounded to 0.1 km/h.
    const double speed =
        std::round(10.0 * 60.0 * std::sin(std::numbers::pi * i / std::max(count, 1))) / 10.0;
    const long double course = std::fmod(90.0L + i * 0.7L, 360.0L);
    GpsSample sample;
    sample.GpsTime = local + kDefaultBiasMinutes / kMinutesPerDay;
    sample.Status = 4;
    sample.Speed = speed;
    sample.Course = course;
    FillRecord(record, local, sample, kDefaultBiasMinutes);
    if (position) {
      SetRecordPosition(record, position->Latitude, position->Longitude);
      position = Moved(*position, speed, static_cast<double>(record.Sample.Course), step);
    }
    if (!appender.Append(dir, record, local)) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The commands read the arguments as typed, in the tools' text.
  std::vector<std::string> typed = tools::StartTool(argc, argv);
  std::vector<char*> args{argv[0]};
  for (std::string& arg : typed) args.push_back(arg.data());
  args.push_back(nullptr);
  argc = static_cast<int>(typed.size() + 1);
  argv = args.data();
  // Asked for anywhere, as "orvitel-track export --help" is.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
  }
  if (argc < 3) return Usage();
  const std::string command = argv[1];
  try {
    if (command == "dump") return Dump(argv[2]);
    if (command == "add") return Add(argc, argv);
    if (command == "drive") return Drive(argc, argv);
    if (command == "export") return tools::Export(argc, argv);
    if (command == "report") return tools::Report(argc, argv);
  } catch (const std::exception& error) {
    tools::WriteFormatted(stderr, "%s\n", error.what());
    return 1;
  }
  return Usage();
}
