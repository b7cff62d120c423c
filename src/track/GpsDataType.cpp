#include "track/GpsDataType.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>

#include "core/Errors.h"
#include "track/BinaryFile.h"
#include "track/RecordPosition.h"

namespace orvitel {
namespace {

// Everything after the version byte that every version has.
constexpr size_t kSampleSize = kVersion1RecordSize - 1;
constexpr size_t kExtrasSize = kVersion2RecordSize - kVersion1RecordSize;

void PutDouble(std::string& out, double value) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i, bits >>= 8) out.push_back(static_cast<char>(bits & 0xFF));
}

double GetDouble(const uint8_t* bytes) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  return std::bit_cast<double>(bits);
}

enum ExtrasFlag : uint8_t {
  kHasFixQuality = 1,
  kHasSatellites = 2,
  kHasHdop = 4,
  kHasAltitude = 8,
};

uint8_t ByteOf(int32_t value) {
  return static_cast<uint8_t>(std::clamp<int32_t>(value, 0, UINT8_MAX));
}

void PutExtras(std::string& out, const GpsSample& sample) {
  uint8_t flags = 0;
  if (sample.FixQuality) flags |= kHasFixQuality;
  if (sample.Satellites) flags |= kHasSatellites;
  if (sample.Hdop) flags |= kHasHdop;
  if (sample.Altitude) flags |= kHasAltitude;
  out.push_back(static_cast<char>(flags));
  out.push_back(static_cast<char>(ByteOf(sample.FixQuality.value_or(0))));
  out.push_back(static_cast<char>(ByteOf(sample.Satellites.value_or(0))));
  PutDouble(out, sample.Hdop.value_or(0));
  PutDouble(out, sample.Altitude.value_or(0));
}

std::optional<double> FiniteOrNone(const uint8_t* bytes) {
  const double value = GetDouble(bytes);
  return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Bits not named are ignored: a later writer may use them.
void GetExtras(const uint8_t* block, GpsSample& sample) {
  const uint8_t flags = block[0];
  if (flags & kHasFixQuality) sample.FixQuality = block[1];
  if (flags & kHasSatellites) sample.Satellites = block[2];
  if (flags & kHasHdop) sample.Hdop = FiniteOrNone(block + 3);
  if (flags & kHasAltitude) sample.Altitude = FiniteOrNone(block + 11);
}

void ClearExtras(GpsSample& sample) {
  sample.FixQuality.reset();
  sample.Satellites.reset();
  sample.Hdop.reset();
  sample.Altitude.reset();
}

}  // namespace

const std::string* TGpsDataType::FindCustomText(int32_t index) const {
  for (const TCustomText& entry : CustomTexts)
    if (entry.Index == index) return &entry.Text;
  return nullptr;
}

std::string* TGpsDataType::FindCustomText(int32_t index) {
  for (TCustomText& entry : CustomTexts)
    if (entry.Index == index) return &entry.Text;
  return nullptr;
}

std::string TGpsDataType::Serialize() const {
  std::string out;
  out.reserve(kVersion4RecordSize + CustomTexts.size() * 8);
  out.push_back(static_cast<char>(HoldsExtras ? kExtrasRecordVersion : kRecordVersion));
  PutDouble(out, LocalTime);
  PutDouble(out, Sample.GpsTime);
  PutDouble(out, static_cast<double>(Sample.Speed));
  PutDouble(out, static_cast<double>(Sample.Course));
  out.push_back(static_cast<char>(Sample.Status));
  PutDouble(out, TzBias);
  const PositionBytes spare = DecodePosition({Extra1, Extra2}) == Sample.Position
                                  ? PositionBytes{Extra1, Extra2}
                                  : EncodePosition(RecordablePosition(Sample.Position));
  out.append(reinterpret_cast<const char*>(spare.Latitude.data()), spare.Latitude.size());
  out.append(reinterpret_cast<const char*>(spare.Longitude.data()), spare.Longitude.size());
  if (HoldsExtras) PutExtras(out, Sample);
  const size_t countAt = out.size();
  out.push_back(0);
  size_t count = 0;
  for (const TCustomText& entry : CustomTexts) {
    if (count == kMaxCustomTexts) break;
    if (entry.Index < 0 || entry.Index > kMaxCustomTextIndex) continue;
    const size_t length = std::min(entry.Text.size(), kMaxCustomTextLength);
    out.push_back(static_cast<char>(entry.Index));
    out.push_back(static_cast<char>(length));
    out.append(entry.Text, 0, length);
    ++count;
  }
  out[countAt] = static_cast<char>(count);
  return out;
}

void TGpsDataType::SaveToFile(TBinaryFile& file) const {
  const std::string bytes = Serialize();
  file.Write(bytes.data(), bytes.size());
}

void TGpsDataType::LoadFromFile(TBinaryFile& file) {
  uint8_t version = 0;
  file.Read(&version, 1);
  if (version < 1 || version > kExtrasRecordVersion) throw Exception("Incorrect version");
  HoldsExtras = version == kExtrasRecordVersion;
  ClearExtras(Sample);

  uint8_t sample[kSampleSize];
  file.Read(sample, sizeof sample);
  LocalTime = GetDouble(sample);
  Sample.GpsTime = GetDouble(sample + 8);
  Sample.Speed = GetDouble(sample + 16);
  Sample.Course = GetDouble(sample + 24);
  Sample.Status = sample[32];
  TzBias = GetDouble(sample + 33);
  if (version == 1) return;

  uint8_t extras[kExtrasSize];
  file.Read(extras, sizeof extras);
  std::memcpy(Extra1.data(), extras, Extra1.size());
  std::memcpy(Extra2.data(), extras + Extra1.size(), Extra2.size());
  Sample.Position = DecodePosition({Extra1, Extra2});
  if (version == 2) return;
  if (HoldsExtras) {
    uint8_t block[kExtrasBlockSize];
    file.Read(block, sizeof block);
    GetExtras(block, Sample);
  }

  uint8_t count = 0;
  file.Read(&count, 1);
  for (int i = 0; i < count; ++i) {
    uint8_t head[2];  // index, length
    file.Read(head, sizeof head);
    TCustomText entry;
    entry.Index = head[0];
    entry.Text.resize(head[1]);
    file.Read(entry.Text.data(), entry.Text.size());
    CustomTexts.push_back(std::move(entry));
  }
}

}  // namespace orvitel
