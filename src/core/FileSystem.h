#pragma once
// The few file-system operations the program needs, the same on both targets.
// Paths are 8-bit text in the system's code page (a tool's are UTF-8: see
// UseUtf8Paths in FileSystemOs.h); std::filesystem would read them
// differently on Windows, so the C run-time does the work, in a per-OS file
// each. Offsets and sizes are 64-bit everywhere.

#include <cstdint>
#include <cstdio>
#include <string>

namespace orvitel {

enum class PathKind { None, File, Directory, Other };

// What is at the path (Other: a device, a pipe, ...); with its size for a file.
struct PathInfo {
  PathKind Kind = PathKind::None;
  int64_t Size = 0;
};
PathInfo PathInfoOf(const std::string& path);

// Up to the first maxBytes bytes of a file; false when it cannot be read.
bool ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::string& text);

// True for an existing regular file; a directory does not count.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// Creates the directory and every missing parent; false when it could not.
bool ForceDirectories(const std::string& path);

enum class FileOpenMode {
  Read,          // an existing file, reading only
  ReadWrite,     // an existing file, reading and writing, position at 0
  Create,        // a new empty file (an existing one is emptied), writing
  OpenOrCreate,  // reading and writing, created when missing, never emptied
  CreateNew,     // a new file, writing; fails when the name is taken
};

// Opens the file with no deny mode, so other openers may read and write it
// meanwhile; nullptr with errno set when it cannot.
std::FILE* OpenFile(const std::string& path, FileOpenMode mode);

// Cuts an open file back to the given length.
bool TruncateFile(std::FILE* file, int64_t length);
// The size of an open file, or -1.
int64_t FileSize(std::FILE* file);
// Positions an open file (origin SEEK_SET, SEEK_CUR or SEEK_END); false on failure.
bool SeekFile(std::FILE* file, int64_t offset, int origin);
// The position of an open file, or -1.
int64_t TellFile(std::FILE* file);

// Standard input and output pass bytes unchanged (no CR LF translation).
void SetBinaryStdio();

}  // namespace orvitel
