#include "track/BinaryFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/Errors.h"

#ifdef _WIN32
// The C run-time's own calls on an open file and a path in the ANSI code
// page, as fopen takes it; the standard library has no truncation of an open
// stream and converts narrow paths with another code page.
#include <io.h>
#include <sys/stat.h>
#else
#include <filesystem>
#include <system_error>
#endif

namespace orvitel {
namespace {

constexpr size_t kReadBufferSize = 64 * 1024;

const char* OpenMode(TBinaryFile::Mode mode) {
  switch (mode) {
    case TBinaryFile::Mode::Read:
      return "rb";
    case TBinaryFile::Mode::ReadWrite:
      return "r+b";
    case TBinaryFile::Mode::Create:
      return "wb";
  }
  return "rb";
}

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "I/O error"; }

}  // namespace

// fopen shares reading and writing with other openers on both targets (the
// Windows C run-time opens with no deny mode).
TBinaryFile::TBinaryFile(const std::string& path, Mode mode) : FPath(path) {
  errno = 0;
  FFile = std::fopen(path.c_str(), OpenMode(mode));
  if (FFile == nullptr) {
    const int error = errno;
    if (mode == Mode::Create)
      throw EInOutError("Cannot create file \"" + path + "\". " + Reason(error));
    throw EInOutError("Cannot open file \"" + path + "\". " + Reason(error));
  }
  if (mode == Mode::Read) {
    FBuffered = true;
    std::setvbuf(FFile, nullptr, _IONBF, 0);
  } else {
    // Unbuffered: a failed write shows at once, and nothing is left pending
    // that a later close could still write after a cut.
    std::setvbuf(FFile, nullptr, _IONBF, 0);
  }
}

TBinaryFile::~TBinaryFile() {
  if (FFile != nullptr) std::fclose(FFile);
}

size_t TBinaryFile::Refill() {
  FBuffer.resize(kReadBufferSize);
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
    errno = 0;
    const size_t got = std::fread(buffer, 1, size, FFile);
    FPosition += static_cast<int64_t>(got);
    if (got == size) return;
    if (std::ferror(FFile)) throw EInOutError(Reason(errno));
    throw EInOutError("Read beyond end of file");
  }
  char* out = static_cast<char*>(buffer);
  while (size > 0) {
    if (FBufferAt == FBuffer.size() && Refill() == 0) throw EInOutError("Read beyond end of file");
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
  const long here = std::ftell(FFile);
  if (here < 0 || std::fseek(FFile, 0, SEEK_END) != 0) throw EInOutError(Reason(errno));
  const long end = std::ftell(FFile);
  if (end < 0 || std::fseek(FFile, here, SEEK_SET) != 0) throw EInOutError(Reason(errno));
  return end;
}

void TBinaryFile::SeekToEnd() {
  FBuffer.clear();
  FBufferAt = 0;
  if (std::fseek(FFile, 0, SEEK_END) != 0) throw EInOutError(Reason(errno));
  const long end = std::ftell(FFile);
  if (end < 0) throw EInOutError(Reason(errno));
  FPosition = end;
}

void TBinaryFile::Close() {
  std::FILE* file = FFile;
  FFile = nullptr;
  errno = 0;
  if (file != nullptr && std::fclose(file) != 0) throw EInOutError(Reason(errno));
}

bool TBinaryFile::CloseAndTruncate(int64_t length) noexcept {
#ifdef _WIN32
  bool cut = false;
  if (FFile != nullptr) {
    std::fflush(FFile);
    cut = _chsize_s(_fileno(FFile), length) == 0;
    std::fclose(FFile);
    FFile = nullptr;
  }
  return cut;
#else
  if (FFile != nullptr) {
    std::fclose(FFile);
    FFile = nullptr;
  }
  std::error_code error;
  std::filesystem::resize_file(FPath, static_cast<std::uintmax_t>(length), error);
  return !error;
#endif
}

bool TBinaryFile::Exists(const std::string& path) {
#ifdef _WIN32
  struct _stat64 info;
  return _stat64(path.c_str(), &info) == 0 && (info.st_mode & _S_IFDIR) == 0;
#else
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
#endif
}

}  // namespace orvitel
