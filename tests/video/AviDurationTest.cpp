#include <gtest/gtest.h>

#include "ContainerBytes.h"
#include "video/ContainerDurations.h"

namespace orvitel::testing {
namespace {

// A closed file: its index follows the data.
std::string Avi(const std::string& headerChunks) {
  return AviFile(RiffList("hdrl", headerChunks) + RiffList("movi", RiffChunk("00dc", "abc")) +
                 RiffChunk("idx1", std::string(16, '\0')));
}

std::string OpenDmlHeader(uint32_t totalFrames) {
  return RiffList("odml", RiffChunk("dmlh", Le32(totalFrames) + std::string(244, '\0')));
}

// Where the size of the first chunk or list of this type is written.
std::size_t SizeFieldOf(const std::string& bytes, const std::string& listType) {
  return bytes.find(listType) - 4;
}

TEST(AviDuration, ComesFromTheVideoStreamOrElseTheMainHeader) {
  const std::string sample = AviSample();
  const std::string tooShortStream =
      RiffList("strl", RiffChunk("strh", "vids" + std::string(16, '\0')));
  ExpectDurations(
      &ReadAviDuration,
      {
          {"video stream: length x scale / rate", sample, kSampleSeconds},
          {"NTSC rate 30000/1001",
           Avi(AviMainHeader(33367, 300) + AviStreamList("vids", 1001, 30000, 300)), 10.01},
          {"audio stream listed first: the video stream counts",
           Avi(AviMainHeader(40000, 85) + AviStreamList("auds", 1, 44100, 441000) +
               AviStreamList("vids", 1, 25, 85)),
           3.4},
          {"OpenDML: the main header counts the first RIFF only, the stream length wins",
           Avi(AviMainHeader(40000, 10) + AviStreamList("vids", 1, 25, 85) + OpenDmlHeader(85)),
           3.4},
          {"OpenDML without a stream length: the extended header's frame count",
           Avi(AviMainHeader(40000, 10) + AviStreamList("vids", 1, 25, 0) + OpenDmlHeader(85)),
           3.4},
          {"video rate zero: main header",
           Avi(AviMainHeader(40000, 50) + AviStreamList("vids", 1, 0, 85)), 2.0},
          {"video scale zero: main header",
           Avi(AviMainHeader(40000, 50) + AviStreamList("vids", 0, 25, 85)), 2.0},
          {"video stream header too short for its fields: main header",
           Avi(AviMainHeader(40000, 50) + tooShortStream), 2.0},
          {"audio only: main header",
           Avi(AviMainHeader(40000, 50) + AviStreamList("auds", 1, 44100, 441000)), 2.0},
          {"a second video stream stands in for an unusable first",
           Avi(AviMainHeader(0, 0) + AviStreamList("vids", 1, 0, 85) +
               AviStreamList("vids", 1, 25, 85)),
           3.4},
          {"nothing usable: zero rate and an empty main header",
           Avi(AviMainHeader(0, 85) + AviStreamList("vids", 1, 0, 85)), std::nullopt},
          {"no header list before the data", AviFile(RiffList("movi", "")), std::nullopt},
          {"junk of odd size before the header list",
           AviFile(RiffChunk("JUNK", std::string(13, '\0')) +
                   RiffList("hdrl", AviMainHeader(40000, 85) + AviStreamList("vids", 1, 25, 85)) +
                   RiffList("movi", "") + RiffChunk("idx1", "")),
           3.4},
          {"outer size zero: a recording never closed", Patched(sample, 4, Le32(0)), 3.4},
          {"outer size beyond the file: a recording cut short", Patched(sample, 4, Le32(~0u)), 3.4},
          {"header list runs past the end of the file",
           Patched(sample, SizeFieldOf(sample, "hdrl"), Le32(0x7FFFFFF0)), std::nullopt},
          {"stream list runs past its header list",
           Patched(sample, SizeFieldOf(sample, "strl"), Le32(0x1000)), std::nullopt},
          {"a RIFF that is not AVI", Patched(sample, 8, "WAVE"), std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing

namespace orvitel::testing {
namespace {

// A recording as a recorder leaves it when the power goes: the headers as
// written at the start (lengths 0), the data list's size never filled in, no
// index. Stream 0 is audio, stream 1 video at 25 frames a second.
std::string RecordingHeaders(uint32_t statedFrames) {
  return RiffList("hdrl", AviMainHeader(40000, statedFrames) + AviStreamList("auds", 1, 8000, 0) +
                              AviStreamList("vids", 1, 25, statedFrames));
}

std::string CutRecording(const std::string& data, uint32_t statedFrames = 0) {
  return AviFile(RecordingHeaders(statedFrames) + "LIST" + Le32(0) + "movi" + data);
}

std::string Frames(int count, const std::string& id = "01dc") {
  std::string chunks;
  for (int i = 0; i < count; ++i) chunks += RiffChunk(id, "frame") + RiffChunk("00wb", "au");
  return chunks;
}

TEST(AviDuration, ARecordingCutOffCountsTheFramesItHolds) {
  const std::string tenFrames = Frames(10);
  ExpectDurations(
      &ReadAviDuration,
      {
          {"header says no frames, no index: ten counted", CutRecording(tenFrames), 0.4,
           DurationBasis::FramesPresent},
          {"header's count is stale: what is there counts", CutRecording(tenFrames, 85), 0.4,
           DurationBasis::FramesPresent},
          {"uncompressed frames and frames grouped in lists count too",
           CutRecording(Frames(2, "01db") + RiffList("rec ", Frames(3))), 0.2,
           DurationBasis::FramesPresent},
          {"a frame cut short does not count",
           CutRecording(tenFrames + RiffChunk("01dc", std::string(100, 'f')).substr(0, 50)), 0.4,
           DurationBasis::FramesPresent},
          {"nothing after a cut chunk counts, whatever its bytes say",
           CutRecording(tenFrames + "01dc" + Le32(1000) + Frames(5)), 0.4,
           DurationBasis::FramesPresent},
          {"OpenDML: the frames of the further RIFFs count",
           CutRecording(tenFrames + RiffChunk("idx1", "") + "RIFF" + Le32(0) + "AVIX" + "LIST" +
                        Le32(0) + "movi" + Frames(5)),
           0.6, DurationBasis::FramesPresent},
          {"closed with its index: the headers are taken",
           AviFile(RecordingHeaders(85) + RiffList("movi", tenFrames) + RiffChunk("idx1", "")),
           3.4},
          {"closed, but the counts never filled in: the frames count",
           AviFile(RecordingHeaders(0) + RiffList("movi", tenFrames) + RiffChunk("idx1", "")), 0.4,
           DurationBasis::FramesPresent},
          {"an index, but the data list's size was never filled in",
           CutRecording(tenFrames + RiffChunk("idx1", ""), 85), 0.4, DurationBasis::FramesPresent},
          {"space set aside after the frames ends them",
           CutRecording(tenFrames + std::string(4096, '\0') + Frames(5)), 0.4,
           DurationBasis::FramesPresent},
          {"closed, with more space set aside than the walk's budget after the index",
           AviFile(RecordingHeaders(85) + RiffList("movi", tenFrames) + RiffChunk("idx1", "")) +
               std::string(8 * 70000, '\0'),
           3.4},
          {"no frame yet", CutRecording(""), std::nullopt},
          {"no video stream with a rate",
           AviFile(RiffList("hdrl", AviMainHeader(40000, 0) + AviStreamList("vids", 1, 0, 0)) +
                   RiffList("movi", Frames(10, "00dc"))),
           std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing
