#include "track/BinaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Errors.h"

namespace orvitel {
namespace {

constexpr size_t kReadBufferSize = 64 * 1024;

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "I/O error"; }

}  // namespace

TBinaryFile::TBinaryFile(const std::string& path, Mode mode) : FPath(path) {
  errno = 0;
  FFile = OpenFile(path, mode);
  if (FFile == nullptr) {
    const int error = errno;
    if (mode == Mode::Create || mode == Mode::CreateNew)
      throw EInOutError("Cannot create file \"" + path + "\". " + Reason(error));
    throw EInOutError("Cannot open file \"" + path + "\". " + Reason(error));
  }
  // Reads go through a buffer of our own. Writes are unbuffered: a failed
  // write shows at once, and nothing is left pending that a later close
  // could still write after a cut.
  FBuffered = mode == Mode::Read;
  std::setvbuf(FFile, nullptr, _IONBF, 0);
}

TBinaryFile::~TBinaryFile() {
  if (FFile != nullptr) std::fclose(FFile);
}

size_t TBinaryFile::Refill() {
  FBuffer.resize(kReadBufferSize);
  // The end of the file seen before is no end once the file has grown.
  std::clearerr(FFile);
  errno = 0;
  const size_t got = std::fread(FBuffer.data(), 1, FBuffer.size(), FFile);
  FBuffer.resize(got);
  FBufferAt = 0;
  if (got == 0 && std::ferror(FFile)) throw EInOutError(Reason(errno));
  return got;
}

void TBinaryFile::Read(void* buffer, size_t size) {
  if (size == 0) return;
  if (!FBuffered) {
    std::clearerr(FFile);
    errno = 0;
    const size_t got = std::fread(buffer, 1, size, FFile);
    FPosition += static_cast<int64_t>(got);
    if (got == size) return;
    if (std::ferror(FFile)) throw EInOutError(Reason(errno));
    throw EReadBeyondEnd();
  }
  char* out = static_cast<char*>(buffer);
  while (size > 0) {
    if (FBufferAt == FBuffer.size() && Refill() == 0) throw EReadBeyondEnd();
    const size_t take = std::min(size, FBuffer.size() - FBufferAt);
    std::memcpy(out, FBuffer.data() + FBufferAt, take);
    FBufferAt += take;
    FPosition += static_cast<int64_t>(take);
    out += take;
    size -= take;
  }
}

void TBinaryFile::Write(const void* data, size_t size) {
  if (size == 0) return;
  errno = 0;
  const size_t put = std::fwrite(data, 1, size, FFile);
  FPosition += static_cast<int64_t>(put);
  if (put != size) throw EInOutError(Reason(errno));
}

int64_t TBinaryFile::Size() {
  const int64_t size = FileSize(FFile);
  if (size < 0) throw EInOutError(Reason(errno));
  return size;
}

void TBinaryFile::SeekToEnd() {
  FBuffer.clear();
  FBufferAt = 0;
  if (!SeekFile(FFile, 0, SEEK_END)) throw EInOutError(Reason(errno));
  const int64_t end = TellFile(FFile);
  if (end < 0) throw EInOutError(Reason(errno));
  FPosition = end;
}

void TBinaryFile::Seek(int64_t position) {
  FBuffer.clear();
  FBufferAt = 0;
  errno = 0;
  if (!SeekFile(FFile, position, SEEK_SET)) throw EInOutError(Reason(errno));
  FPosition = position;
}

void TBinaryFile::Truncate(int64_t length) {
  errno = 0;
  if (!TruncateFile(FFile, length)) throw EInOutError(Reason(errno));
}

void TBinaryFile::Close() {
  std::FILE* file = FFile;
  FFile = nullptr;
  errno = 0;
  if (file != nullptr && std::fclose(file) != 0) throw EInOutError(Reason(errno));
}

bool TBinaryFile::CloseAndTruncate(int64_t length) noexcept {
  if (FFile == nullptr) return false;
  const bool cut = TruncateFile(FFile, length);
  std::fclose(FFile);
  FFile = nullptr;
  return cut;
}

}  // namespace orvitel
