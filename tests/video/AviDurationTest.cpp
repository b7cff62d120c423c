#include <gtest/gtest.h>

#include "ContainerBytes.h"
#include "video/ContainerDurations.h"

namespace orvitel::testing {
namespace {

std::string Avi(const std::string& headerChunks) {
  return AviFile(RiffList("hdrl", headerChunks) + RiffList("movi", RiffChunk("00dc", "abc")));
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
      &AviDurationSeconds,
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
                   RiffList("hdrl", AviMainHeader(40000, 85) + AviStreamList("vids", 1, 25, 85))),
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
