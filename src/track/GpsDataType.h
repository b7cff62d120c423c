#pragma once
// One GPS sample and the custom texts in force when it was taken: the live
// record of the running program and the unit of the daily track files.
//
// A record in a file, little-endian, no padding:
//   version (1 byte: 1 to 4; 3 when written, 4 for a record with extras)
//   LocalTime, GpsTime, Speed, Heading (8 bytes each), Status (1), TzBias (8)
//   Extra1, Extra2 (10 bytes each)                               versions 2-4
//   extras (19 bytes): flags (1; bit 0 quality, bit 1 satellites, bit 2
//     HDOP, bit 3 altitude present), FixQuality (1), Satellites (1),
//     Hdop (8-byte double), Altitude (8-byte double); an absent value's
//     bytes are 0                                                 version 4
//   N (1 byte), then N times: index (1), length L (1), L bytes of text  3, 4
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
inline constexpr uint8_t kExtrasRecordVersion = 4;
inline constexpr size_t kVersion1RecordSize = 42;
inline constexpr size_t kVersion2RecordSize = 62;
inline constexpr size_t kVersion3RecordSize = 63;  // with no custom texts
inline constexpr size_t kExtrasBlockSize = 19;
inline constexpr size_t kVersion4RecordSize = kVersion3RecordSize + kExtrasBlockSize;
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
  // Written as version 4, with the sample's satellites, HDOP, altitude and
  // quality; a record read from a version-4 record is one.
  bool HoldsExtras = false;

  // The text of the first entry with this index, or nullptr.
  const std::string* FindCustomText(int32_t index) const;
  std::string* FindCustomText(int32_t index);

  // The version-3 bytes of this record, version 4 when it holds extras (a
  // satellite count or quality beyond a byte is written as 255, one below
  // zero as 0). Custom texts the format cannot hold
  // are brought within its limits: entries with an index outside 0..255 are
  // left out, texts are cut to 255 bytes and only the first 255 entries go.
  std::string Serialize() const;
  // Writes the record at the file's position in one write; throws EInOutError.
  void SaveToFile(TBinaryFile& file) const;
  // Reads one record of version 1 to 4 from the file's position, the
  // position of the sample from the spare fields (version 1 leaves both as
  // they were); an HDOP or altitude that is no finite number reads as none,
  // and a record before version 4 has no extras. Throws
  // Exception("Incorrect version") for another version byte and EInOutError
  // when the file ends inside the record; the record is then to be discarded.
  void LoadFromFile(TBinaryFile& file);
};

}  // namespace orvitel
