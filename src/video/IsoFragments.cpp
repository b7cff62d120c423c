#include "video/IsoFragments.h"

#include <algorithm>
#include <bit>

#include "video/HeaderFields.h"

namespace orvitel {
namespace {

constexpr std::size_t kFullBoxHeader = 4;  // version and flags
constexpr uint8_t kLastVersion = 1;

// Where a field of a version 0 or 1 full box lies: the time fields before it
// are 32-bit in version 0 and 64-bit in version 1.
struct VersionedOffset {
  std::size_t Version0;
  std::size_t Version1;
  std::size_t Of(uint8_t version) const { return version == 0 ? Version0 : Version1; }
};
constexpr VersionedOffset kTrackHeaderId{12, 20};
constexpr VersionedOffset kMediaHeaderTimeScale{12, 20};

constexpr std::size_t kTrexTrackId = 4;
constexpr std::size_t kTrexDefaultDuration = 12;

constexpr uint32_t kTfhdBaseDataOffset = 0x1;
constexpr uint32_t kTfhdDescriptionIndex = 0x2;
constexpr uint32_t kTfhdDefaultDuration = 0x8;
constexpr std::size_t kTfhdTrackId = 4;

constexpr uint32_t kTrunDataOffset = 0x1;
constexpr uint32_t kTrunFirstSampleFlags = 0x4;
constexpr uint32_t kTrunSampleDuration = 0x100;
constexpr uint32_t kTrunPerSampleFields = 0xF00;
constexpr std::size_t kTrunSampleCount = 4;
constexpr std::size_t kTrunFirstOptional = 8;
constexpr std::size_t kSampleFieldSize = 4;
// Sample entries are summed this many at a time, from a buffer on the stack.
constexpr std::size_t kEntriesPerRead = 64;

// Reads a 32-bit field of a full box, refusing versions this reader does not know.
std::optional<uint32_t> FullBoxField(ByteSource& source, const IsoBox& box,
                                     const VersionedOffset& field) {
  uint8_t version = 0;
  if (!ReadExact(source, box.Data, &version, 1) || version > kLastVersion) return std::nullopt;
  const std::size_t offset = field.Of(version);
  uint8_t bytes[4];
  if (box.End - box.Data < offset + sizeof bytes ||
      !ReadExact(source, box.Data + offset, bytes, sizeof bytes)) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(BigEndian(bytes, sizeof bytes));
}

std::optional<uint32_t> Field32(ByteSource& source, const IsoBox& box, std::size_t offset) {
  uint8_t bytes[4];
  if (box.End - box.Data < offset + sizeof bytes ||
      !ReadExact(source, box.Data + offset, bytes, sizeof bytes)) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(BigEndian(bytes, sizeof bytes));
}

uint32_t Flags(uint32_t versionAndFlags) { return versionAndFlags & 0xFFFFFF; }

// Adds count samples of one duration, refusing a sum no file could hold.
bool AddSamples(uint64_t count, uint64_t duration, uint64_t& total) {
  if (duration != 0 && count > (~uint64_t{0} - total) / duration) return false;
  total += count * duration;
  return true;
}

struct TrackFragment {
  uint32_t TrackId = 0;
  std::optional<uint32_t> DefaultDuration;
  std::optional<uint64_t> Start;
  uint64_t Duration = 0;
  bool Damaged = false;
};

bool ReadFragmentHeader(ByteSource& source, const IsoBox& tfhd, TrackFragment& fragment) {
  const auto head = Field32(source, tfhd, 0);
  const auto id = Field32(source, tfhd, kTfhdTrackId);
  if (!head || !id) return false;
  fragment.TrackId = *id;
  const uint32_t flags = Flags(*head);
  std::size_t offset = kTfhdTrackId + 4;
  if ((flags & kTfhdBaseDataOffset) != 0) offset += 8;
  if ((flags & kTfhdDescriptionIndex) != 0) offset += 4;
  if ((flags & kTfhdDefaultDuration) != 0) {
    fragment.DefaultDuration = Field32(source, tfhd, offset);
    if (!fragment.DefaultDuration) return false;
  }
  return true;
}

bool ReadDecodeTime(ByteSource& source, const IsoBox& tfdt, TrackFragment& fragment) {
  uint8_t version = 0;
  if (!ReadExact(source, tfdt.Data, &version, 1) || version > kLastVersion) return false;
  const std::size_t size = version == 0 ? 4 : 8;
  uint8_t bytes[8];
  if (tfdt.End - tfdt.Data < kFullBoxHeader + size ||
      !ReadExact(source, tfdt.Data + kFullBoxHeader, bytes, size)) {
    return false;
  }
  fragment.Start = BigEndian(bytes, size);
  return true;
}

// Adds the durations of a run's samples. Every sample takes its own entry in
// the box or its own bytes in the file, so a count that fits neither is a lie.
bool ReadRun(ByteSource& source, const IsoBox& trun, uint32_t defaultDuration, uint64_t fileSize,
             TrackFragment& fragment) {
  const auto head = Field32(source, trun, 0);
  const auto count = Field32(source, trun, kTrunSampleCount);
  if (!head || !count) return false;
  const uint32_t flags = Flags(*head);
  uint64_t entries = trun.Data + kTrunFirstOptional;
  if ((flags & kTrunDataOffset) != 0) entries += 4;
  if ((flags & kTrunFirstSampleFlags) != 0) entries += 4;
  const std::size_t entrySize =
      kSampleFieldSize * static_cast<std::size_t>(std::popcount(flags & kTrunPerSampleFields));
  if (entries > trun.End) return false;
  if (entrySize == 0) {
    return *count <= fileSize && AddSamples(*count, defaultDuration, fragment.Duration);
  }
  if (*count > (trun.End - entries) / entrySize) return false;
  if ((flags & kTrunSampleDuration) == 0) {
    return AddSamples(*count, defaultDuration, fragment.Duration);
  }
  uint8_t buffer[kEntriesPerRead * 4 * kSampleFieldSize];
  for (uint32_t done = 0; done < *count;) {
    const uint32_t batch = std::min<uint32_t>(*count - done, kEntriesPerRead);
    if (!ReadExact(source, entries + uint64_t{done} * entrySize, buffer, batch * entrySize)) {
      return false;
    }
    // The duration is the first of a sample's fields.
    for (uint32_t i = 0; i < batch; ++i) {
      if (!AddSamples(1, BigEndian(buffer + i * entrySize, kSampleFieldSize), fragment.Duration)) {
        return false;
      }
    }
    done += batch;
  }
  return true;
}

std::optional<double> TrackFragmentEnd(ByteSource& source, const IsoBox& traf,
                                       const FragmentTracks& tracks, int& budget) {
  TrackFragment fragment;
  bool headerRead = false;
  const bool whole = ForEachIsoBox(source, traf.Data, traf.End, budget, [&](const IsoBox& box) {
    if (IsFourCc(box.Type, "tfhd")) {
      headerRead = ReadFragmentHeader(source, box, fragment);
      return headerRead;
    }
    // The header comes first; runs before it could not be timed.
    if (!headerRead) return true;
    const FragmentTrack* track = tracks.Find(fragment.TrackId);
    if (IsFourCc(box.Type, "tfdt")) {
      fragment.Damaged = !ReadDecodeTime(source, box, fragment);
    } else if (IsFourCc(box.Type, "trun") && track != nullptr) {
      const uint32_t defaultDuration =
          fragment.DefaultDuration.value_or(track->DefaultSampleDuration);
      fragment.Damaged = !ReadRun(source, box, defaultDuration, source.Size(), fragment);
    }
    return !fragment.Damaged;
  });
  const FragmentTrack* track = tracks.Find(fragment.TrackId);
  if (!whole || fragment.Damaged || !fragment.Start || track == nullptr || track->TimeScale == 0) {
    return std::nullopt;
  }
  return (static_cast<double>(*fragment.Start) + static_cast<double>(fragment.Duration)) /
         track->TimeScale;
}

}  // namespace

FragmentTrack* FragmentTracks::Of(uint32_t id) {
  for (std::size_t i = 0; i < FCount; ++i) {
    if (FItems[i].Id == id) return &FItems[i];
  }
  if (FCount == FItems.size()) return nullptr;
  FItems[FCount].Id = id;
  return &FItems[FCount++];
}

const FragmentTrack* FragmentTracks::Find(uint32_t id) const {
  for (std::size_t i = 0; i < FCount; ++i) {
    if (FItems[i].Id == id) return &FItems[i];
  }
  return nullptr;
}

bool ReadTrackBox(ByteSource& source, const IsoBox& trak, int& budget, FragmentTracks& tracks) {
  std::optional<uint32_t> id;
  std::optional<uint32_t> timeScale;
  const bool whole = ForEachIsoBox(source, trak.Data, trak.End, budget, [&](const IsoBox& box) {
    if (IsFourCc(box.Type, "tkhd")) {
      id = FullBoxField(source, box, kTrackHeaderId);
    } else if (IsFourCc(box.Type, "mdia")) {
      return ForEachIsoBox(source, box.Data, box.End, budget, [&](const IsoBox& child) {
        if (IsFourCc(child.Type, "mdhd"))
          timeScale = FullBoxField(source, child, kMediaHeaderTimeScale);
        return true;
      });
    }
    return true;
  });
  if (!whole) return false;
  if (id && timeScale) {
    if (FragmentTrack* track = tracks.Of(*id)) track->TimeScale = *timeScale;
  }
  return true;
}

void ReadTrackExtends(ByteSource& source, const IsoBox& trex, FragmentTracks& tracks) {
  const auto id = Field32(source, trex, kTrexTrackId);
  const auto duration = Field32(source, trex, kTrexDefaultDuration);
  if (!id || !duration) return;
  if (FragmentTrack* track = tracks.Of(*id)) track->DefaultSampleDuration = *duration;
}

std::optional<double> FragmentEndSeconds(ByteSource& source, const IsoBox& moof,
                                         const FragmentTracks& tracks, int& budget) {
  std::optional<double> end;
  bool damaged = false;
  const bool whole = ForEachIsoBox(source, moof.Data, moof.End, budget, [&](const IsoBox& box) {
    if (!IsFourCc(box.Type, "traf")) return true;
    const auto trackEnd = TrackFragmentEnd(source, box, tracks, budget);
    if (!trackEnd) {
      damaged = true;
      return false;
    }
    end = std::max(end.value_or(0.0), *trackEnd);
    return true;
  });
  if (!whole || damaged) return std::nullopt;
  return end;
}

}  // namespace orvitel
