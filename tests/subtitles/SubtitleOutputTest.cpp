#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/Errors.h"
#include "subtitles/SubtitleOutput.h"

namespace orvitel {
namespace {

// A format with a header and an ending, as most have.
class TaggedWriter final : public CueWriter {
 public:
  void Begin(std::string& out) override { out += "<cues>"; }
  void Cue(const SubtitleCue& cue, std::string& out) override {
    out += "<" + std::to_string(cue.StartMs) + " " + cue.Text + ">";
  }
  void End(std::string& out) override { out += "</cues>"; }
};

// A disk with room for so many bytes: the write that meets its end puts what
// fits and fails; then space is freed and every later write goes through.
class FillingDisk final : public SubtitleOutput::File {
 public:
  FillingDisk(std::string& bytes, size_t room) : FBytes(bytes), FRoom(room) {}
  void Write(const void* data, size_t size) override {
    const size_t fits = std::min(size, FRoom - std::min(FRoom, FBytes.size()));
    FBytes.append(static_cast<const char*>(data), fits);
    if (fits < size) {
      FRoom = SIZE_MAX;
      throw EInOutError("No space left on device");
    }
  }
  int64_t Position() const override { return static_cast<int64_t>(FBytes.size()); }
  void Close() override { FBytes += "|closed"; }

 private:
  std::string& FBytes;
  size_t FRoom;
};

// Cues of a kilobyte each: the first write goes out after 64 of them.
std::string Cues(size_t room) {
  std::string bytes;
  SubtitleOutput output(std::make_unique<FillingDisk>(bytes, room),
                        std::make_unique<TaggedWriter>());
  try {
    for (int i = 0; i < 100; ++i) output.Cue({i, i + 1, nullptr, std::string(1000, 'x')});
    output.Close();
  } catch (const EInOutError&) {
    output.Abandon();
  }
  return bytes;
}

TEST(SubtitleOutput, AnyFormatIsWrittenOnceInOrderAndEndedOnlyWhenClosed) {
  const std::string closed = "|closed";
  const std::string whole = Cues(SIZE_MAX);
  ASSERT_GT(whole.size(), 9 + closed.size());
  EXPECT_EQ(whole.substr(0, 9), "<cues><0 ");
  EXPECT_EQ(whole.substr(whole.size() - 15), "></cues>" + closed);

  struct Row {
    const char* legend;
    size_t room;
    bool ended;  // the ending was made before the disk filled
  };
  const Row rows[] = {{"full in the middle of the first write", 5000, false},
                      {"full from the start", 0, false},
                      {"full in the closing write", whole.size() - 20, true}};
  for (const Row& row : rows) {
    const std::string bytes = Cues(row.room);
    // Everything made before the error, once, in order, and never closed.
    EXPECT_EQ(bytes, whole.substr(0, bytes.size())) << row.legend;
    EXPECT_GT(bytes.size(), row.room) << row.legend;
    if (row.ended)
      EXPECT_EQ(bytes, whole.substr(0, whole.size() - closed.size())) << row.legend;
    else
      EXPECT_EQ(bytes.find("</cues>"), std::string::npos) << row.legend;
  }
}

}  // namespace
}  // namespace orvitel
