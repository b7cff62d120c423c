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
      &ReadIsoMediaDuration,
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
          {"damage inside a track leaves the movie header standing",
           Ftyp() + Box("moov", MovieHeaderV0(1000, 3400) + Box("trak", Be32(3) + "tkhd")), 3.4},
          {"boxes nested ten thousand deep, no header", Ftyp() + Box("moov", Nested("trak", 10000)),
           std::nullopt},
      });
}

}  // namespace
}  // namespace orvitel::testing

namespace orvitel::testing {
namespace {

// A track: its header's ID and its media header's time scale.
std::string Track(uint32_t id, uint32_t timeScale) {
  const std::string tkhd =
      Box("tkhd", Be32(0) + Be32(0) + Be32(0) + Be32(id) + std::string(68, '\0'));
  const std::string mdhd =
      Box("mdhd", Be32(0) + Be32(0) + Be32(0) + Be32(timeScale) + Be32(0) + Be32(0));
  return Box("trak", tkhd + Box("mdia", mdhd + Box("hdlr", std::string(25, '\0'))));
}

std::string TrackExtends(uint32_t id, uint32_t defaultDuration) {
  return Box("trex", Be32(0) + Be32(id) + Be32(1) + Be32(defaultDuration) + Be32(0) + Be32(0));
}

// A movie box of a fragmented file: its own samples last ownDuration
// (of 1000), video track 1 at 12800 a second and audio track 2 at 8000.
std::string FragmentedMovie(uint32_t ownDuration, const std::string& mvexExtra = "") {
  return Box("moov", MovieHeaderV0(1000, ownDuration) + Track(1, 12800) + Track(2, 8000) +
                         Box("mvex", mvexExtra + TrackExtends(1, 512) + TrackExtends(2, 1024)));
}

// A run of samples with their own durations (and sizes, as writers add).
std::string RunOf(const std::vector<uint32_t>& durations) {
  std::string entries;
  for (uint32_t d : durations) entries += Be32(d) + Be32(100);
  return Box("trun",
             Be32(0x000301) + Be32(static_cast<uint32_t>(durations.size())) + Be32(0) + entries);
}

// A run of samples without durations: the defaults apply.
std::string RunOfDefaults(uint32_t count) {
  return Box("trun", Be32(0x000201) + Be32(count) + Be32(0) + std::string(4 * count, '\0'));
}

std::string TrackFragment(uint32_t id, uint64_t start, const std::string& run,
                          const std::string& headerTail = "") {
  const uint32_t flags = headerTail.empty() ? 0x020000 : 0x020008;
  return Box("traf", Box("tfhd", Be32(flags) + Be32(id) + headerTail) +
                         Box("tfdt", Be32(0x01000000) + Be64(start)) + run);
}

std::string Fragment(const std::string& trafs) {
  return Box("moof", Box("mfhd", Be32(0) + Be32(1)) + trafs) + Box("mdat", std::string(40, 'm'));
}

TEST(IsoMediaDuration, FragmentedFilesEndWithTheirLastWholeFragment) {
  // Video 25 frames a second (512 of 12800), audio 1024 samples a frame at 8000.
  const std::string second = Fragment(TrackFragment(1, 12800, RunOfDefaults(25)) +
                                      TrackFragment(2, 8000, RunOfDefaults(8)));
  const std::string third = Fragment(TrackFragment(1, 25600, RunOf({512, 512, 1024})) +
                                     TrackFragment(2, 16000, RunOfDefaults(2)));
  const std::string head = Ftyp() + FragmentedMovie(0);
  const std::string mehd = Box("mehd", Be32(0) + Be32(7300));
  ExpectDurations(
      &ReadIsoMediaDuration,
      {
          {"the fragment header gives the whole length", Ftyp() + FragmentedMovie(0, mehd) + second,
           7.3},
          {"a fragment header in a file cut short: what the fragments hold",
           Ftyp() + FragmentedMovie(0, mehd) + second + third.substr(0, 30), 2.024,
           DurationBasis::FramesPresent},
          {"empty movie box: the last fragment's start and samples, the later track",
           head + second + third, 2.0 + 2048.0 / 8000, DurationBasis::FramesPresent},
          {"the movie box's own samples first, then fragments",
           Ftyp() + FragmentedMovie(1000) + Box("mdat", "m") + second, 2.024,
           DurationBasis::FramesPresent},
          {"the movie box's own samples only", Ftyp() + FragmentedMovie(1000) + Box("mdat", "m"),
           1.0, DurationBasis::FramesPresent},
          {"the movie box's own samples, then two fragments: the last one ends it",
           Ftyp() + FragmentedMovie(1000) + Box("mdat", "m") + second + third, 2.0 + 2048.0 / 8000,
           DurationBasis::FramesPresent},
          {"cut inside the last fragment's data: the one before it",
           head + second + third.substr(0, third.size() - 10), 2.024, DurationBasis::FramesPresent},
          {"cut inside the last fragment's header: the one before it",
           head + second + third.substr(0, 30), 2.024, DurationBasis::FramesPresent},
          {"the fragment's own default sample duration",
           head + Fragment(TrackFragment(1, 0, RunOfDefaults(10), Be32(1024))), 0.8,
           DurationBasis::FramesPresent},
          {"cut before the first whole fragment", head + second.substr(0, second.size() - 1),
           std::nullopt},
          {"a run counting more samples than its box holds",
           head + Fragment(TrackFragment(1, 0, Patched(RunOf({512}), 12, Be32(1000)))),
           std::nullopt},
          {"a run of default durations counting more samples than the file has bytes",
           head + Fragment(TrackFragment(1, 0, Patched(RunOfDefaults(1), 12, Be32(~0u)))),
           std::nullopt},
          {"a track fragment without its start",
           head + Fragment(Box("traf", Box("tfhd", Be32(0x020000) + Be32(1)) + RunOf({512}))),
           std::nullopt},
          {"a track fragment of a track the movie box does not declare",
           head + Fragment(TrackFragment(9, 0, RunOf({512}))), std::nullopt},
      });
}

TEST(IsoMediaDuration, AFileWithoutItsMovieBoxSaysSo) {
  const std::string mdat = Box("mdat", std::string(50, 'm'));
  const std::string moov = Box("moov", MovieHeaderV0(1000, 3400));
  ExpectDurations(
      &ReadIsoMediaDuration,
      {
          {"cut before the movie box at the end", Ftyp() + mdat + moov.substr(0, 7), std::nullopt,
           DurationBasis::NoMovieBox},
          {"cut inside the movie box: a damaged header, not a missing one",
           Ftyp() + mdat + moov.substr(0, 20), std::nullopt, DurationBasis::Unknown},
          {"cut inside the data", Ftyp() + mdat.substr(0, 30), std::nullopt,
           DurationBasis::NoMovieBox},
          {"a movie box without a header is no length, but there",
           Ftyp() + Box("moov", Box("trak", "")) + mdat, std::nullopt, DurationBasis::Unknown},
      });
}

}  // namespace
}  // namespace orvitel::testing
