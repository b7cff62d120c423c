#pragma once
// Makes a directory the current one for a scope, and makes the previous one
// current again on every way out, an exception or a failed assertion
// included: a later test must not run inside a removed directory.

#include <filesystem>
#include <string>

namespace orvitel::testing {

class InDirectory {
 public:
  explicit InDirectory(const std::string& dir);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path FBefore;
};

}  // namespace orvitel::testing
