#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "core/DateTime.h"
#include "subtitles/AssWriter.h"
#include "subtitles/SubtitleFormats.h"
#include "subtitles/TrackSidecarWriter.h"
#include "subtitles/VttWriter.h"

namespace orvitel {
namespace {

std::string Written(CueWriter& writer, const std::vector<SubtitleCue>& cues) {
  std::string out;
  writer.Begin(out);
  for (const SubtitleCue& cue : cues) writer.Cue(cue, out);
  writer.End(out);
  return out;
}

SubtitleCue Cue(int64_t start, int64_t end, const std::string& utf8,
                const TGpsDataType* sample = nullptr) {
  SubtitleCue cue;
  cue.StartMs = start;
  cue.EndMs = end;
  cue.Text = Cp1251(utf8);
  cue.Sample = sample;
  return cue;
}

TEST(SubtitleFormats, ListsAreReadAsTheSettingAndTheOptionWriteThem) {
  using F = SubtitleFormat;
  const struct {
    const char* list;
    std::optional<SubtitleFormats> formats;
  } cases[] = {
      {"srt", SubtitleFormats{F::Srt}},
      {"srt,vtt,ass,gpx,csv", SubtitleFormats{F::Srt, F::Vtt, F::Ass, F::Gpx, F::Csv}},
      {" VTT , srt ", SubtitleFormats{F::Vtt, F::Srt}},
      {"gpx,gpx", SubtitleFormats{F::Gpx}},
      {"", std::nullopt},
      {"srt,", std::nullopt},
      {"srt;vtt", std::nullopt},
      {"webvtt", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSubtitleFormats(c.list), c.formats) << '"' << c.list << '"';
    if (c.formats) {
      EXPECT_EQ(ParseSubtitleFormats(SubtitleFormatsText(*c.formats)), c.formats);
    }
  }
}

// The SRT file's times, '.' before the milliseconds, text in UTF-8 with what
// would end a cue or open a tag escaped.
TEST(VttWriter, CuesAreTimedAsTheSrtAndTheirTextCannotBreakTheFile) {
  VttWriter writer;
  const std::string vtt =
      Written(writer, {Cue(0, 1000, "48 км/ч <N> & -->"), Cue(1000, 1000, "never shown"),
                       Cue(1000, 2000, ""), Cue(3723000, 3723500, "one\r\n\r\ntwo\nthree\r")});
  EXPECT_EQ(vtt,
            "WEBVTT\n\n"
            "00:00:00.001 --> 00:00:01.000\n48 км/ч &lt;N&gt; &amp; --&gt;\n\n"
            "00:00:01.001 --> 00:00:02.000\n\n"
            "01:02:03.001 --> 01:02:03.500\none\n \ntwo\nthree\n \n\n");
}

TEST(AssWriter, TheScriptIsSizedToThePictureAndTheCuesTakeTheCamerasStyle) {
  AssWriter writer(AssLayout{3, 640, 360});
  const std::string ass = Written(writer, {Cue(0, 1000, "a"), Cue(1000, 1004, "gone"),
                                           Cue(3723004, 3723996, "км/ч {x}\r\nC:\\New\\hall")});
  EXPECT_EQ(ass.rfind("\xEF\xBB\xBF[Script Info]\r\n", 0), 0u);
  EXPECT_NE(ass.find("\r\nPlayResX: 640\r\nPlayResY: 360\r\n"), std::string::npos);
  for (int slot = 1; slot <= 8; ++slot)
    EXPECT_NE(ass.find("\r\nStyle: Cam" + std::to_string(slot) +
                       ",Courier New,15,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,"
                       "0,0,0,0,100,100,0,0,1,1,0,1,10,10,10,1\r\n"),
              std::string::npos)
        << slot;
  const std::string events = ass.substr(ass.find("[Events]"));
  EXPECT_EQ(events,
            "[Events]\r\n"
            "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
            "Dialogue: 0,0:00:00.00,0:00:01.00,Cam3,,0,0,0,,a\r\n"
            "Dialogue: 0,1:02:03.01,1:02:04.00,Cam3,,0,0,0,,"
            "км/ч \\{x\\}\\NC:\\\xE2\x81\xA0New\\\xE2\x81\xA0hall\r\n");
}

// Each record once, in order, whichever cues show it; cues without data add
// nothing.
TEST(TrackSidecarWriter, TakesEachRecordOnceFromTheCuesThatShowIt) {
  TGpsDataType a;
  TDateTime day = 0;
  TDateTime time = 0;
  ASSERT_TRUE(TryEncodeDate(2024, 5, 17, day) && TryEncodeTime(13, 45, 2, 0, time));
  a.LocalTime = day + time;
  a.Sample.GpsTime = a.LocalTime - 3.0 / 24;
  a.Sample.Speed = 12.5;
  TGpsDataType b = a;
  b.LocalTime += 1.0 / 86400;
  b.Sample.GpsTime += 1.0 / 86400;
  // The subtitles' 1.5 s shift is taken back: the rows are the day file's.
  const TDateTime shift = 1.5 / 86400;
  a.LocalTime -= shift;
  b.LocalTime -= shift;
  TrackSidecarWriter writer(TrackSidecarWriter::Kind::Csv, shift);
  const std::string csv = Written(
      writer, {Cue(0, 750, "", nullptr), Cue(750, 1000, "", &a), Cue(1000, 1750, "", &a),
               Cue(1750, 2000, "", &b), Cue(2000, 3000, "", nullptr), Cue(3000, 4000, "", &b)});
  EXPECT_EQ(csv,
            "local_time,gps_time,latitude,longitude,speed_kmh,course,status\r\n"
            "2024-05-17T13:45:02.000,2024-05-17T10:45:02.000Z,,,12.5,0,0\r\n"
            "2024-05-17T13:45:03.000,2024-05-17T10:45:03.000Z,,,12.5,0,0\r\n");
}

}  // namespace
}  // namespace orvitel
