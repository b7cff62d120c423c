#pragma once
// Hand-built container bytes: just the headers a duration reader looks at,
// laid out as writers lay them out, so that a test can bend one field.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "video/ByteSource.h"
#include "video/DurationReading.h"

namespace orvitel::testing {

std::string Le32(uint32_t value);
std::string Be32(uint32_t value);
std::string Be64(uint64_t value);
// The bytes with some of them, from offset on, replaced.
std::string Patched(std::string bytes, std::size_t offset, const std::string& with);

// RIFF: a chunk (padded to even), a list, the AVI headers.
std::string RiffChunk(const std::string& id, const std::string& data);
std::string RiffList(const std::string& type, const std::string& chunks);
std::string AviMainHeader(uint32_t microsecondsPerFrame, uint32_t totalFrames);
std::string AviStreamList(const std::string& type, uint32_t scale, uint32_t rate, uint32_t length);
// "RIFF" <size of everything> "AVI " + body.
std::string AviFile(const std::string& body);

// ISO media: a box with a 32-bit or a 64-bit size, the movie headers.
std::string Box(const std::string& type, const std::string& data);
std::string LargeBox(const std::string& type, const std::string& data);
std::string MovieHeaderV0(uint32_t timeScale, uint32_t duration);
std::string MovieHeaderV1(uint32_t timeScale, uint64_t duration);
std::string Ftyp();

// EBML: an element with the shortest size a writer would use, or an unknown size.
std::string Element(uint32_t id, const std::string& data);
std::string UnknownSizeElement(uint32_t id, const std::string& data);
std::string EbmlHeader();
std::string Float32Element(uint32_t id, float value);
std::string Float64Element(uint32_t id, double value);
std::string UintElement(uint32_t id, uint64_t value);

// A small well-formed file of each kind that plays 3.4 seconds.
constexpr double kSampleSeconds = 3.4;
std::string AviSample();
std::string IsoSample();
std::string MatroskaSample();

// One row of a reader's table: what the bytes are, and what must come out:
// the seconds and where they came from, or none and why.
struct DurationCase {
  const char* Legend;
  std::string Bytes;
  std::optional<double> Seconds;
  DurationBasis Basis = DurationBasis::Header;
};

using DurationReader = DurationReading (*)(ByteSource&);
// Checks every row through the container's reader and through the reader
// that tells containers apart.
void ExpectDurations(DurationReader reader, const std::vector<DurationCase>& cases);

}  // namespace orvitel::testing
