#include "app/SettingsTable.h"

#include <array>

namespace orvitel {
namespace {

constexpr std::array kSettings = {
    SettingRow{"GPS", "Port", "",
               "Number of the receiver's COM port: 3 for COM3. Empty: the program quits."},
    SettingRow{"GPS", "Speed", "4800",
               "Baud rate of the port; -2 keeps the port's own line settings; auto finds the "
               "receiver's rate."},
    SettingRow{"GPS", "MinSpeed", "2", "Speeds below this many km/h show as 0 in %Speed%."},
    SettingRow{"GPS", "RecordPosition", "0",
               "1: store latitude and longitude in each new track record; 0: do not."},
    SettingRow{"GPS", "RecordExtras", "0",
               "1: store satellites, HDOP, altitude and fix quality (from GGA/GNS) in each new "
               "track record; 0: do not."},
    SettingRow{"GPS", "RmcTalkers", "GP",
               "Talker IDs whose RMC sentences are taken: GN,GP for a multi-constellation receiver "
               "($GNRMC); * takes any talker."},
    SettingRow{"GPS", "WeekRollover", "1",
               "1: a date older than the program is taken 1024 weeks on (week-rollover fault); "
               "0: dates as sent."},
    SettingRow{"OutPut", "DateFormat", "yyyy-mm-dd", "Only written to the log."},
    SettingRow{"OutPut", "TimeFormat", "hh:nn:ss", "Only written to the log."},
    SettingRow{"OutPut", "Text1", "",
               "Template of camera 1 and text slot 1, for example: %Speed% км/ч  %GPSDate% "
               "%GPSTime%"},
    SettingRow{"OutPut", "Text2", "",
               "Template of camera 2 and text slot 2 (placeholders: see ReadMe.txt)."},
    SettingRow{"OutPut", "Text3", "", "Template of camera 3 and text slot 3."},
    SettingRow{"OutPut", "Text4", "", "Template of camera 4 and text slot 4."},
    SettingRow{"OutPut", "Text5", "", "Template of camera 5 and text slot 5."},
    SettingRow{"OutPut", "Text6", "", "Template of camera 6 and text slot 6."},
    SettingRow{"OutPut", "Text7", "", "Template of camera 7 and text slot 7."},
    SettingRow{"OutPut", "Text8", "", "Template of camera 8 and text slot 8."},
    SettingRow{"General", "LogLevel", "10",
               "Log lines up to this level are written: 0 none, 1 errors, 5 settings and reports, "
               "8 commands."},
    SettingRow{"General", "LogFile", "GpsLog.txt",
               "The log file; a relative path starts in the current directory."},
    SettingRow{"General", "GpsDataDir", "",
               "Folder of the daily track files (yyyy-mm-dd.gpsdat). Empty: no track is recorded."},
    SettingRow{"General", "GpsTimeShift", "1500",
               "Milliseconds by which recorded samples are moved earlier when subtitles are made."},
    SettingRow{"General", "VideoFileLength", "0",
               "Seconds of subtitles for a video in video-file mode (orvitel-srt.exe takes the "
               "video's own)."},
    SettingRow{"General", "SendSubtitleToKestrovan", "1",
               "1: send the subtitle texts to Kestrovan; 0: do not."},
    SettingRow{"General", "SyncTimeDate", "0",
               "1: set the PC clock from GPS time when Windows is about to suspend; 0: do not."},
    SettingRow{"General", "SrtEncoding", "cp1251",
               "SRT files in cp1251, or in utf-8 with a byte-order mark for players that need it."},
    SettingRow{"General", "SubtitleFormats", "srt",
               "Sidecars written for a video, a comma list of srt, vtt (browsers), ass (styled), "
               "gpx and csv (the clip's track)."},
};

}  // namespace

std::span<const SettingRow> SettingsTable() { return kSettings; }

}  // namespace orvitel
