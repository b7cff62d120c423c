#include "ExportCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DayFiles.h"
#include "FileIdentity.h"
#include "ToolPlatform.h"
#include "TrackText.h"
#include "VideoFileNames.h"
#include "core/FileSystem.h"
#include "core/Paths.h"
#include "track/BinaryFile.h"
#include "track/CsvWriter.h"
#include "track/ExportText.h"
#include "track/GpxWriter.h"

namespace orvitel::tools {
namespace {

enum class Format { None, Gpx, Csv };

struct ExportOptions {
  Format Kind = Format::None;
  std::optional<int64_t> From;  // local time, milliseconds as CalendarMilliseconds counts
  std::optional<int64_t> To;
  std::string Output;  // empty: standard output
  std::vector<std::string> Paths;
};

constexpr int kUsageStatus = 2;
constexpr int64_t kLastMillisecondOfDay = 86400000 - 1;

const char kExportUsage[] =
    "usage: orvitel-track export --gpx|--csv [--from \"yyyy-mm-dd hh:nn:ss\"] "
    "[--to \"yyyy-mm-dd hh:nn:ss\"] [-o file] <day file or track dir>...\n";

int ExportUsage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "orvitel-track export: %s\n", problem.c_str());
  std::fputs(kExportUsage, stderr);
  return kUsageStatus;
}

// "yyyy-mm-dd hh:nn:ss", also with a T between date and time and with
// milliseconds, as the other commands write times. A date alone stands for
// the start of its day, or for its last millisecond at the end of a range.
std::optional<int64_t> ParseRangeTime(std::string text, bool rangeEnd) {
  const size_t space = text.find(' ');
  if (space != std::string::npos) text[space] = 'T';
  const bool dateOnly = text.find('T') == std::string::npos;
  const std::optional<TDateTime> time = ParseTimestamp(dateOnly ? text + "T00:00:00" : text);
  if (!time) return std::nullopt;
  const std::optional<int64_t> ms = CalendarMilliseconds(*time);
  if (!ms || !dateOnly || !rangeEnd) return ms;
  return *ms + kLastMillisecondOfDay;
}

std::optional<ExportOptions> ParseOptions(int argc, char** argv, std::string& problem) {
  ExportOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--gpx" || arg == "--csv") {
      const Format kind = arg == "--gpx" ? Format::Gpx : Format::Csv;
      if (options.Kind != Format::None && options.Kind != kind) {
        problem = "--gpx and --csv exclude each other";
        return std::nullopt;
      }
      options.Kind = kind;
    } else if (arg == "--from" || arg == "--to") {
      if (!hasValue) {
        problem = arg + " needs a time";
        return std::nullopt;
      }
      const std::string value = argv[++i];
      const auto time = ParseRangeTime(value, arg == "--to");
      if (!time) {
        problem = arg + " \"" + value +
                  "\" is not a time: yyyy-mm-dd, or yyyy-mm-dd hh:nn:ss (with .zzz if wanted)";
        return std::nullopt;
      }
      (arg == "--from" ? options.From : options.To) = time;
    } else if (arg == "-o") {
      if (!hasValue) {
        problem = "-o needs a file";
        return std::nullopt;
      }
      options.Output = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      problem = "unknown option " + arg;
      return std::nullopt;
    } else {
      options.Paths.push_back(arg);
    }
  }
  if (options.Kind == Format::None) {
    problem = "--gpx or --csv is needed";
    return std::nullopt;
  }
  if (options.Paths.empty()) {
    problem = "no day file or track directory named";
    return std::nullopt;
  }
  if (options.From && options.To && *options.From > *options.To) {
    problem = "--from " + FormatIsoTime(*options.From, Fraction::WhenNotWhole) + " is after --to " +
              FormatIsoTime(*options.To, Fraction::WhenNotWhole);
    return std::nullopt;
  }
  return options;
}

// Both ends are included, to the millisecond; with a range, a record whose
// local time lies outside the calendar is left out.
bool InRange(const ExportOptions& options, TDateTime local) {
  if (!options.From && !options.To) return true;
  const std::optional<int64_t> ms = CalendarMilliseconds(local);
  if (!ms) return false;
  return (!options.From || *ms >= *options.From) && (!options.To || *ms <= *options.To);
}

bool WriteOutput(const std::string& path, const std::string& text) {
  if (path.empty()) {
    SetBinaryStdout();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
      return true;
    std::fprintf(stderr, "orvitel-track export: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return false;
  }
  try {
    TBinaryFile file(path, TBinaryFile::Mode::Create);
    file.Write(text.data(), text.size());
    file.Close();
    return true;
  } catch (const std::exception& error) {
    WriteFormatted(stderr, "%s\n", error.what());
    return false;
  }
}

// An output that would replace what is read, any day file or a video is refused
// before anything is written. The inputs are compared by the file they name,
// not by their spelling.
bool RefuseOutput(const std::string& output, const std::vector<std::string>& inputs) {
  if (output.empty()) return false;
  if (IsDayFileName(output)) {
    std::fprintf(stderr,
                 "orvitel-track export: -o %s: an export is never written to a day file "
                 "(.gpsdat); nothing written\n",
                 output.c_str());
    return true;
  }
  const std::optional<FileIdentity> target = IdentityOf(output);
  if (!target) return false;
  if (IsVideoFileName(output)) {
    std::fprintf(stderr, "orvitel-track export: -o %s is a video; nothing written\n",
                 output.c_str());
    return true;
  }
  for (const std::string& input : inputs) {
    if (IdentityOf(input) != target) continue;
    std::fprintf(stderr, "orvitel-track export: -o %s is the input %s; nothing written\n",
                 output.c_str(), input.c_str());
    return true;
  }
  return false;
}

// The GPX holds only records with a position: say what was left out and why.
void ReportUnplaced(const std::vector<TGpsDataType>& records) {
  const size_t unplaced = static_cast<size_t>(std::count_if(
      records.begin(), records.end(),
      [](const TGpsDataType& record) { return !record.Sample.Position.has_value(); }));
  if (unplaced == 0) return;
  std::fprintf(stderr,
               "orvitel-track export: %zu of %zu records have no position and are not in the "
               "GPX; the program stores positions in new records with [GPS] RecordPosition=1\n",
               unplaced, records.size());
}

}  // namespace

// Every file is read, even after one failed: the export holds what could be
// read, and the exit status says that something could not.
int Export(int argc, char** argv) {
  std::string problem;
  const std::optional<ExportOptions> options = ParseOptions(argc, argv, problem);
  if (!options) return ExportUsage(problem);

  const DayFileList inputs = ListDayFiles(options->Paths);
  for (const std::string& problem : inputs.Problems)
    WriteFormatted(stderr, "%s\n", problem.c_str());
  if (RefuseOutput(options->Output, inputs.Files)) return kUsageStatus;

  LoadedDays days;
  for (const std::string& file : inputs.Files) LoadDayFile(file, days);
  for (const std::string& problem : days.Problems) WriteFormatted(stderr, "%s\n", problem.c_str());
  const bool complete = inputs.Problems.empty() && days.Problems.empty();
  std::vector<TGpsDataType> records;
  for (TGpsDataType& record : days.Records)
    if (InRange(*options, record.LocalTime)) records.push_back(std::move(record));

  std::ostringstream out;
  if (options->Kind == Format::Gpx) {
    WriteGpx(out, records);
    ReportUnplaced(records);
  } else {
    WriteCsv(out, records);
  }
  if (!WriteOutput(options->Output, out.str())) return 1;
  return complete ? 0 : 1;
}

}  // namespace orvitel::tools
