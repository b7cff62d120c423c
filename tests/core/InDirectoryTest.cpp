// The helper the tests that need a current directory share: the directory
// before it is current again however the scope is left.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "InDirectory.h"
#include "TempDir.h"

namespace orvitel {
namespace {

using testing::InDirectory;
using testing::TempDir;

TEST(InDirectory, ThePreviousDirectoryIsCurrentAgainOnEveryWayOut) {
  const std::filesystem::path before = std::filesystem::current_path();
  TempDir dir;
  {
    const InDirectory in(dir.Path());
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), dir.Path()));
  }
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_THROW(
      {
        const InDirectory in(dir.Path());
        throw std::runtime_error("a failed step");
      },
      std::runtime_error);
  EXPECT_EQ(std::filesystem::current_path(), before);
}

}  // namespace
}  // namespace orvitel
