#include <gtest/gtest.h>

#include <cerrno>

#include "TempDir.h"
#include "core/FileSystem.h"
#include "core/Paths.h"

namespace orvitel {
namespace {

using testing::TempDir;

TEST(FileSystem, CreatesNestedDirectoriesWithCodePageNames) {
  TempDir temp;
  // "Трек" in code page 1251: paths are the system's 8-bit text.
  const std::string dir =
      temp.File("\xD2\xF0\xE5\xEA") + kPathDelimiter + "a" + kPathDelimiter + "b";
  EXPECT_FALSE(DirectoryExists(dir));
  EXPECT_TRUE(ForceDirectories(dir + kPathDelimiter));
  EXPECT_TRUE(DirectoryExists(dir));
  EXPECT_FALSE(FileExists(dir));
  EXPECT_TRUE(ForceDirectories(dir));  // already there

  const std::string file = dir + kPathDelimiter + "2024-05-17.gpsdat";
  std::FILE* f = std::fopen(file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_FALSE(ForceDirectories(file + kPathDelimiter + "below"));
}

TEST(FileSystem, TruncatesAnOpenFile) {
  TempDir temp;
  std::FILE* f = std::fopen(temp.File("data").c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  std::fwrite("0123456789", 1, 10, f);
  EXPECT_EQ(FileSize(f), 10);
  EXPECT_TRUE(TruncateFile(f, 4));
  EXPECT_EQ(FileSize(f), 4);
  std::fclose(f);
  EXPECT_EQ(temp.Read("data"), "0123");
}

// The modes that create a file never empty or replace one that is there.
TEST(FileSystem, CreatingModesKeepAnExistingFile) {
  TempDir temp;
  for (const FileOpenMode mode : {FileOpenMode::OpenOrCreate, FileOpenMode::CreateNew}) {
    const std::string missing = temp.File("new" + std::to_string(static_cast<int>(mode)));
    std::FILE* created = OpenFile(missing, mode);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(std::fwrite("abc", 1, 3, created), 3u);
    std::fclose(created);
    EXPECT_EQ(testing::ReadWholeFile(missing), "abc");

    temp.Write("kept", "0123456789");
    std::FILE* existing = OpenFile(temp.File("kept"), mode);
    if (mode == FileOpenMode::CreateNew) {
      EXPECT_EQ(existing, nullptr);
      EXPECT_EQ(errno, EEXIST);
    } else {
      ASSERT_NE(existing, nullptr);
      EXPECT_EQ(FileSize(existing), 10);
      std::fclose(existing);
    }
    EXPECT_EQ(temp.Read("kept"), "0123456789");
  }
}

TEST(FileSystem, EmptyAndMissingPaths) {
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirectoryExists(""));
  EXPECT_FALSE(ForceDirectories(""));
  TempDir temp;
  EXPECT_FALSE(FileExists(temp.File("none")));
}

}  // namespace
}  // namespace orvitel
