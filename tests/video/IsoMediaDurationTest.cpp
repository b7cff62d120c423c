#include <gtest/gtest.h>

#include "ContainerBytes.h"
#include "video/ContainerDurations.h"

namespace orvitel::testing {
namespace {

std::string FragmentHeaderV0(uint32_t duration) { return Box("mehd", Be32(0) + Be32(duration)); }
std::string FragmentHeaderV1(uint64_t duration) {
  return Box("mehd", Be32(0x01000000) + Be64(duration));
}

// Empty boxes, each the only content of the one before.
std::string Nested(const std::string& type, uint32_t depth) {
  std::string boxes;
  for (uint32_t i = 0; i < depth; ++i) boxes += Be32(8 * (depth - i)) + type;
  return boxes;
}

TEST(IsoMediaDuration, ComesFromTheMovieHeader) {
  const std::string mdat = Box("mdat", std::string(50, 'm'));
  const std::string moov = Box("moov", MovieHeaderV0(1000, 3400));
  const std::string mvhdV1 = MovieHeaderV1(90000, uint64_t{1} << 32);
  ExpectDurations(
      &IsoMediaDurationSeconds,
      {
          {"movie box after the data", IsoSample(), kSampleSeconds},
          {"movie box first", Ftyp() + moov + mdat, 3.4},
          {"QuickTime: no file type box, a wide box first", Box("wide", "") + mdat + moov, 3.4},
          {"version 1 header: 64-bit duration", Ftyp() + Box("moov", mvhdV1) + mdat,
           4294967296.0 / 90000},
          {"data with a 64-bit size before the movie box",
           Ftyp() + LargeBox("mdat", std::string(40, 'm')) + moov, 3.4},
          {"last box runs to the end of the file", Ftyp() + moov + Be32(0) + "mdat" + "data", 3.4},
          {"data running to the end of the file hides the movie box after it",
           Ftyp() + Be32(0) + "mdat" + "data" + moov, std::nullopt},
          {"fragmented: zero duration, the fragment header gives it",
           Ftyp() + Box("moov", MovieHeaderV0(1000, 0) + Box("mvex", FragmentHeaderV0(3400))), 3.4},
          {"fragmented: 64-bit fragment header",
           Ftyp() +
               Box("moov", MovieHeaderV0(1000, 0xFFFFFFFF) + Box("mvex", FragmentHeaderV1(3400))),
           3.4},
          {"duration all ones: not known", Ftyp() + Box("moov", MovieHeaderV0(1000, 0xFFFFFFFF)),
           std::nullopt},
          {"zero duration", Ftyp() + Box("moov", MovieHeaderV0(1000, 0)), std::nullopt},
          {"zero time scale", Ftyp() + Box("moov", MovieHeaderV0(0, 3400)), std::nullopt},
          {"header version 2", Ftyp() + Box("moov", Patched(MovieHeaderV0(1000, 3400), 8, "\x02")),
           std::nullopt},
          {"movie box without a header", Ftyp() + Box("moov", Box("trak", "")) + mdat,
           std::nullopt},
          {"no movie box", Ftyp() + mdat, std::nullopt},
          {"movie box runs past the end of the file", Ftyp() + Patched(moov, 0, Be32(0x10000)),
           std::nullopt},
          {"box size smaller than its header", Ftyp() + Be32(4) + "free" + moov, std::nullopt},
          {"64-bit size smaller than its header", Ftyp() + Be32(1) + "free" + Be64(8) + moov,
           std::nullopt},
          {"64-bit size beyond any offset", Ftyp() + Be32(1) + "free" + Be64(~uint64_t{0}) + moov,
           std::nullopt},
          {"header too short for its version's fields",
           Ftyp() + Box("moov", Box("mvhd", Be32(0x01000000) + std::string(20, '\0'))),
           std::nullopt},
          {"damaged box after the header inside the movie box",
           Ftyp() + Box("moov", MovieHeaderV0(1000, 3400) + Be32(3) + "trak"), std::nullopt},
          {"boxes nested ten thousand deep, no header", Ftyp() + Box("moov", Nested("trak", 10000)),
           std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing
