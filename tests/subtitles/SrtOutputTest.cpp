#include <gtest/gtest.h>

#include <string>

#include "core/Errors.h"
#include "subtitles/SrtOutput.h"

namespace orvitel {
namespace {

// A file that keeps its bytes in a string, and whose chosen write puts only
// part of its bytes before it fails, as a full disk does; the writes after
// it go through, as once space is freed.
class FlakyFile : public SrtOutput::File {
 public:
  FlakyFile(std::string& bytes, int failingWrite, size_t putBeforeFailing)
      : FBytes(bytes), FFailingWrite(failingWrite), FPutBeforeFailing(putBeforeFailing) {}
  void Write(const void* data, size_t size) override {
    const char* text = static_cast<const char*>(data);
    if (++FWrites == FFailingWrite) {
      FBytes.append(text, std::min(size, FPutBeforeFailing));
      throw EInOutError("No space left on device");
    }
    FBytes.append(text, size);
  }
  int64_t Position() const override { return static_cast<int64_t>(FBytes.size()); }
  void Close() override {}

 private:
  std::string& FBytes;
  int FFailingWrite;
  size_t FPutBeforeFailing;
  int FWrites = 0;
};

// Entries of a kilobyte each: a write goes out every 64 of them, and the
// closing write takes the rest.
bool MakeEntries(SrtOutput& srt, int count) {
  try {
    for (int i = 1; i <= count; ++i) srt.Entry(i, i * 1000 - 999, i * 1000, std::string(1000, 'x'));
    srt.Close();
    return true;
  } catch (const EInOutError&) {
    srt.Abandon();
    return false;
  }
}

TEST(SrtOutput, AWriteFailingPartWayIsNeverWrittenTwice) {
  constexpr int kEntries = 100;
  std::string whole;
  SrtOutput reference(std::make_unique<FlakyFile>(whole, 0, 0), SrtEncoding::Cp1251);
  ASSERT_TRUE(MakeEntries(reference, kEntries));

  struct Row {
    const char* legend;
    int failingWrite;
    size_t putBeforeFailing;
  };
  const Row rows[] = {{"a piece in the middle of the run", 1, 5000},
                      {"the closing write", 2, 123},
                      {"nothing put at all", 1, 0}};
  for (const Row& row : rows) {
    std::string bytes;
    SrtOutput srt(std::make_unique<FlakyFile>(bytes, row.failingWrite, row.putBeforeFailing),
                  SrtEncoding::Cp1251);
    EXPECT_FALSE(MakeEntries(srt, kEntries)) << row.legend;
    // Everything made before the error, once, in order.
    ASSERT_LE(bytes.size(), whole.size()) << row.legend;
    EXPECT_EQ(bytes, whole.substr(0, bytes.size())) << row.legend;
    EXPECT_GT(bytes.size(), row.putBeforeFailing) << row.legend;
  }
}

}  // namespace
}  // namespace orvitel
