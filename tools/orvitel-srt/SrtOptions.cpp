#include "SrtOptions.h"

#include "core/Numbers.h"

namespace orvitel::tools {
namespace {

// "--name value" or "--name=value"; false when the option is another one.
bool TakeValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
               std::optional<std::string>& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 < args.size()) value = args[++i];
    return true;
  }
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

}  // namespace

std::optional<SrtOptions> ParseSrtOptions(const std::vector<std::string>& args,
                                          std::string& problem) {
  SrtOptions options;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      options.Paths.push_back(arg);
      continue;
    }
    std::optional<std::string> value;
    if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--force") {
      options.Force = true;
    } else if (TakeValue(args, i, "--settings", value)) {
      if (!value || value->empty()) {
        problem = "--settings needs a file";
        return std::nullopt;
      }
      options.SettingsFile = *value;
    } else if (TakeValue(args, i, "--length", value)) {
      int32_t seconds = 0;
      if (value && *value == "auto") {
        options.LengthSeconds.reset();
      } else if (value && TryStrToInt(*value, seconds) && seconds >= 0) {
        options.LengthSeconds = seconds;
      } else {
        problem = "--length takes auto or a whole number of seconds, 0 or more";
        return std::nullopt;
      }
    } else if (TakeValue(args, i, "--encoding", value)) {
      options.Encoding = value ? SrtEncodingFromName(*value) : std::nullopt;
      if (!options.Encoding) {
        problem = "--encoding takes cp1251 or utf-8";
        return std::nullopt;
      }
    } else if (TakeValue(args, i, "--formats", value)) {
      options.Formats = value ? ParseSubtitleFormats(*value) : std::nullopt;
      if (!options.Formats) {
        problem = "--formats takes a comma list of srt, vtt, ass, gpx, csv";
        return std::nullopt;
      }
    } else {
      problem = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (options.Paths.empty()) {
    problem = "no video file or folder named";
    return std::nullopt;
  }
  return options;
}

}  // namespace orvitel::tools
