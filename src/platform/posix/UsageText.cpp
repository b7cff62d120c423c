#include "platform/posix/UsageText.h"

namespace orvitel {

bool IsHelpRequest(const std::vector<std::string>& arguments) {
  return arguments.size() >= 2 && (arguments[1] == "-h" || arguments[1] == "--help");
}

std::string UsageText(const std::string& settingsPath) {
  return "Usage: orvitel\n"
         "       orvitel VIDEO [/run]\n"
         "       orvitel -h | --help\n"
         "\n"
         "Without arguments orvitel runs until Ctrl-C or SIGTERM: it reads the GPS\n"
         "receiver on the port that [GPS] Port names, records the daily track files\n"
         "in [General] GpsDataDir, and makes the subtitle texts.\n"
         "\n"
         "With VIDEO, a file named CAM<1-8>_YYMMDD_HHMMSS_mmm.<ext> (for example\n"
         "CAM2_240517_134501_250.avi), it writes the video's .srt subtitle file\n"
         "beside it from the track files and quits; /run then opens the video.\n"
         "Exit status 1 when the subtitles cannot be made: a name that does not\n"
         "decode, or a file that cannot be written.\n"
         "\n"
         "Settings: " +
         settingsPath +
         "\n"
         "Log: [General] LogFile, by default GpsLog.txt in the current directory.\n"
         "On a terminal, standard error shows the settings file read, the port\n"
         "opened, when the GPS fix comes and goes, and why the program ends.\n";
}

}  // namespace orvitel
