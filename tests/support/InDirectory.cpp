#include "InDirectory.h"

namespace orvitel::testing {

InDirectory::InDirectory(const std::string& dir) : FBefore(std::filesystem::current_path()) {
  std::filesystem::current_path(dir);
}

// A destructor must not throw; a directory that cannot be made current
// again leaves the next test to fail on its own paths.
InDirectory::~InDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(FBefore, ignored);
}

}  // namespace orvitel::testing
