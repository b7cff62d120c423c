#pragma once
// One GPS sample and the custom texts in force when it was taken: the live
// record of the running program and the unit of the daily track files.
//
// A record in a file, little-endian, no padding:
//   version (1 byte: 1, 2 or 3; always 3 when written)
//   LocalTime, GpsTime, Speed, Heading (8 bytes each), Status (1), TzBias (8)
//   Extra1, Extra2 (10 bytes each)                          versions 2 and 3
//   N (1 byte), then N times: index (1), length L (1), L bytes of text   3
// A file is records back to back: no header, no count, no checksum.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/GpsSample.h"

namespace orvitel {

class TBinaryFile;

// An x87 80-bit extended value as stored, little-endian.
using ExtendedBytes = std::array<uint8_t, 10>;

struct TCustomText {
  std::string Text;
  int32_t Index = 0;
};

inline constexpr uint8_t kRecordVersion = 3;
inline constexpr size_t kVersion1RecordSize = 42;
inline constexpr size_t kVersion2RecordSize = 62;
inline constexpr size_t kVersion3RecordSize = 63;  // with no custom texts
// What one count or length byte can hold.
inline constexpr size_t kMaxCustomTexts = 255;
inline constexpr int32_t kMaxCustomTextIndex = 255;
inline constexpr size_t kMaxCustomTextLength = 255;

class TGpsDataType {
 public:
  TDateTime LocalTime = 0;
  // Its speed and course are what the record's doubles carry; its position
  // is one the spare fields can hold (see RecordPosition).
  GpsSample Sample;
  double TzBias = 0;
  // The spare fields as the file held them, zero in a new record. They are
  // the sample's position in file form: written back unchanged while they
  // still read as the sample's position (or as none without one), so that
  // bytes which are no position are carried through; otherwise the sample's
  // position is written in their place.
  ExtendedBytes Extra1{};
  ExtendedBytes Extra2{};
  std::vector<TCustomText> CustomTexts;

  // The text of the first entry with this index, or nullptr.
  const std::string* FindCustomText(int32_t index) const;
  std::string* FindCustomText(int32_t index);

  // The version-3 bytes of this record. Custom texts the format cannot hold
  // are brought within its limits: entries with an index outside 0..255 are
  // left out, texts are cut to 255 bytes and only the first 255 entries go.
  std::string Serialize() const;
  // Writes the record at the file's position in one write; throws EInOutError.
  void SaveToFile(TBinaryFile& file) const;
  // Reads one record of version 1, 2 or 3 from the file's position, the
  // position of the sample from the spare fields (version 1 leaves both as
  // they were). Throws
  // Exception("Incorrect version") for another version byte and EInOutError
  // when the file ends inside the record; the record is then to be discarded.
  void LoadFromFile(TBinaryFile& file);
};

}  // namespace orvitel
