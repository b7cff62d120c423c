// A tool reaches files by names outside the ANSI code page: the file layer,
// the folder listing, the video reader and the executable's path, checked
// against what the OS's wide calls see.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "TempDir.h"
#include "ToolPlatform.h"
#include "core/FileSystem.h"
#include "core/FileSystemOs.h"
#include "video/FileByteSource.h"

namespace orvitel::tools {
namespace {

using orvitel::testing::TempDir;

const char kFolder[] = "Vid\xC3\xA9o \xD0\x96 \xE6\x97\xA5";
const wchar_t kWideFolder[] = L"Vid\u00e9o \u0416 \u65e5";

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool Lists(const std::string& dir, const std::string& name) {
  const auto names = ListDirectory(dir);
  return names && std::find(names->begin(), names->end(), name) != names->end();
}

TEST(WidePaths, AFolderOutsideTheAnsiCodePageHoldsTheToolsFiles) {
  UseUtf8Paths();
  TempDir dir;
  const std::string folder = dir.File(kFolder);
  const std::string video = folder + "\\CAM2_240517_134510_000.mp4";
  ASSERT_TRUE(ForceDirectories(folder + "\\inner"));
  const DWORD attributes = GetFileAttributesW((Wide(dir.Path()) + L"\\" + kWideFolder).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_TRUE(DirectoryExists(folder));

  std::FILE* file = OpenFile(video, FileOpenMode::Create);
  ASSERT_NE(file, nullptr);
  std::fputs("0123456789", file);
  std::fclose(file);
  EXPECT_EQ(PathInfoOf(video).Kind, PathKind::File);
  EXPECT_EQ(PathInfoOf(video).Size, 10);
  EXPECT_TRUE(Lists(dir.Path(), kFolder));
  EXPECT_TRUE(Lists(folder, "CAM2_240517_134510_000.mp4"));

  FileByteSource source(video);
  ASSERT_TRUE(source.IsOpen());
  EXPECT_EQ(source.Size(), 10u);
  uint8_t bytes[4] = {};
  EXPECT_EQ(source.Read(6, bytes, 4), 4u);
  EXPECT_EQ(std::string(bytes, bytes + 4), "6789");

  for (const FileOpenMode mode : {FileOpenMode::ReadWrite, FileOpenMode::OpenOrCreate}) {
    std::FILE* again = OpenFile(video, mode);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(FileSize(again), 10);
    std::fclose(again);
  }
  errno = 0;
  EXPECT_EQ(OpenFile(video, FileOpenMode::CreateNew), nullptr);
  EXPECT_EQ(errno, EEXIST);
}

TEST(WidePaths, BytesThatAreNoUtf8NameNoFile) {
  UseUtf8Paths();
  TempDir dir;
  // "Вид" in code page 1251: not to become a file of another name.
  const std::string name = dir.File("\xC2\xE8\xE4");
  EXPECT_EQ(OpenFile(name, FileOpenMode::Create), nullptr);
  EXPECT_FALSE(ForceDirectories(name));
  EXPECT_EQ(ListDirectory(dir.Path())->size(), 2u);  // "." and ".."
}

TEST(WidePaths, TheExecutablesPathNamesItself) {
  UseUtf8Paths();
  const std::string path = ExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(FileExists(path)) << path;
}

}  // namespace
}  // namespace orvitel::tools
