#pragma once
// Whether two paths name the same file, however each is spelled: a tool must
// not write over a file it reads (through another spelling, a link or a
// case-insensitive name).

#include <optional>
#include <string>

namespace orvitel::tools {

// The device and file number of an existing file; nullopt when the path
// names nothing that can be opened.
struct FileIdentity {
  unsigned long long Device = 0;
  unsigned long long File = 0;
  bool operator==(const FileIdentity&) const = default;
  bool operator<(const FileIdentity& other) const {
    return Device != other.Device ? Device < other.Device : File < other.File;
  }
};

std::optional<FileIdentity> IdentityOf(const std::string& path);

}  // namespace orvitel::tools
