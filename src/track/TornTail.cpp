#include "track/TornTail.h"

#include <algorithm>
#include <memory>

#include "core/Errors.h"
#include "core/FileSystem.h"
#include "track/BinaryFile.h"
#include "track/GpsDataType.h"

namespace orvitel {
namespace {

constexpr char kSideFileSuffix[] = ".torn-";
// Enough for a torn end every day of a long life; a bound all the same.
constexpr int kMaxSideFiles = 100000;
constexpr int64_t kCopyChunk = 64 * 1024;

// A side file under a name no file has: an earlier one, or one another
// writer makes meanwhile, is never overwritten.
std::unique_ptr<TBinaryFile> CreateSideFile(const std::string& dayFile) {
  for (int n = 1; n <= kMaxSideFiles; ++n) {
    const std::string name = dayFile + kSideFileSuffix + std::to_string(n);
    if (FileExists(name) || DirectoryExists(name)) continue;
    try {
      return std::make_unique<TBinaryFile>(name, TBinaryFile::Mode::CreateNew);
    } catch (const EInOutError&) {
      if (!FileExists(name)) throw;
    }
  }
  throw EInOutError("No free name for a side file of \"" + dayFile + "\"");
}

}  // namespace

int64_t EndOfLoadableRecords(const std::string& path, int64_t from, int64_t size) {
  TBinaryFile file(path, TBinaryFile::Mode::Read);
  file.Seek(from);
  int64_t end = from;
  try {
    while (end < size) {
      TGpsDataType record;
      record.LoadFromFile(file);
      end = file.Position();
    }
  } catch (const EReadBeyondEnd&) {
    // A record cut short begins the torn tail,
  } catch (const EInOutError&) {
    throw;  // but a file that cannot be read says nothing about its bytes.
  } catch (const Exception&) {
    // and so does one that is no record.
  }
  return std::min(end, size);
}

std::string MoveTornTail(TBinaryFile& file, int64_t from, int64_t size) {
  const std::unique_ptr<TBinaryFile> side = CreateSideFile(file.Path());
  file.Seek(from);
  std::string chunk;
  for (int64_t at = from; at < size;) {
    chunk.resize(static_cast<size_t>(std::min(kCopyChunk, size - at)));
    file.Read(chunk.data(), chunk.size());
    side->Write(chunk.data(), chunk.size());
    at += static_cast<int64_t>(chunk.size());
  }
  side->Close();
  // Bytes another writer added meanwhile would be cut without a copy.
  if (file.Size() != size) throw EInOutError("The file \"" + file.Path() + "\" changed meanwhile");
  file.Truncate(from);
  return side->Path();
}

}  // namespace orvitel
