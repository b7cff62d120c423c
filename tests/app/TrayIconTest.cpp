// The tray icon: what reaches the shell, and when nothing does.

#include <gtest/gtest.h>

#include <string>

#include "FakePlatform.h"
#include "app/Orvitel.h"

namespace orvitel {
namespace {

using testing::FakePlatform;
using testing::TrayCall;

// The tip that goes out with every Add, whatever tip is recorded in the form at that moment.
constexpr char kStartTip[] = "Kestrovan text writer";

struct TrayIconFixture : ::testing::Test {
  // Declared before the form, so it is built first and outlives the form that uses it.
  FakePlatform platform;
  TOrvitel form{platform, platform};

  // Needs at least one recorded call, since back() on an empty list is undefined; the tests check
  // the count or add an icon first.
  const TrayCall& LastCall() { return platform.TrayCalls.back(); }
};

// Every byte after the tip's text is zero, the last one included.
void ExpectTipField(const TrayIconRequest& request, const std::string& tip) {
  // At most 63 characters leave room for the closing zero. A failed ASSERT leaves only this
  // helper, and the calling test goes on.
  ASSERT_LE(tip.size(), 63u);
  EXPECT_EQ(std::string(request.szTip, tip.size()), tip);
  for (size_t i = tip.size(); i < sizeof(request.szTip); ++i)
    ASSERT_EQ(request.szTip[i], '\0') << "byte " << i;
}

TEST_F(TrayIconFixture, AddSendsTheFullRecordWithTheStartTip) {
  // A marker value: adding an icon records the image index but must leave the recorded tip as it
  // was.
  form.Tray.FTrayTip = "kept";
  form.AddTrayIcon(1);

  ASSERT_EQ(platform.TrayCalls.size(), 1u);
  const TrayCall& call = LastCall();
  EXPECT_EQ(call.Action, TrayAction::Add);
  EXPECT_EQ(call.Request.cbSize, 0u);  // the platform's own first-version size
  EXPECT_EQ(call.Request.hWnd, platform.OwnWindow);
  EXPECT_EQ(call.Request.uID, 1u);
  EXPECT_EQ(call.Request.uFlags, 7u);
  EXPECT_EQ(call.Request.uCallbackMessage, 1025u);
  EXPECT_EQ(call.Request.ImageIndex, 1);
  ExpectTipField(call.Request, kStartTip);
  EXPECT_EQ(form.Tray.FTrayIconIndex, 1);
  EXPECT_EQ(form.Tray.FTrayTip, "kept");
}

TEST_F(TrayIconFixture, UpdateSendsOnlyWhenImageOrTipDiffers) {
  // This records image 0 and leaves the recorded tip empty, which is why the first update below
  // has nothing to send.
  form.AddTrayIcon(0);
  platform.TrayCalls.clear();

  // Right after start a stale fix asks for what is already recorded.
  form.UpdateTrayIcon(0, "");
  EXPECT_TRUE(platform.TrayCalls.empty());

  form.UpdateTrayIcon(1, "Gps works ok");
  ASSERT_EQ(platform.TrayCalls.size(), 1u);
  EXPECT_EQ(LastCall().Action, TrayAction::Modify);
  EXPECT_EQ(LastCall().Request.ImageIndex, 1);
  EXPECT_EQ(LastCall().Request.uFlags, 7u);
  EXPECT_EQ(LastCall().Request.uCallbackMessage, 1025u);
  ExpectTipField(LastCall().Request, "Gps works ok");

  form.UpdateTrayIcon(1, "Gps works ok");
  EXPECT_EQ(platform.TrayCalls.size(), 1u);

  form.UpdateTrayIcon(1, "gps works ok");  // case counts
  form.UpdateTrayIcon(0, "gps works ok");  // image alone counts
  // One call for the first change, one for the letter case and one for the image; the repeated
  // request added none.
  ASSERT_EQ(platform.TrayCalls.size(), 3u);
  EXPECT_EQ(LastCall().Request.ImageIndex, 0);
  EXPECT_EQ(form.Tray.FTrayIconIndex, 0);
  EXPECT_EQ(form.Tray.FTrayTip, "gps works ok");
}

TEST_F(TrayIconFixture, LongTipsAreCutTo63Characters) {
  struct Case {
    size_t length;
    size_t shown;
  };
  // The cases sit on both sides of the limit: 63 characters go out whole, and 64 lose their last
  // one.
  for (const Case& c : {Case{62, 62}, Case{63, 63}, Case{64, 63}, Case{300, 63}}) {
    SCOPED_TRACE(c.length);
    std::string tip;
    // A running alphabet makes neighbouring characters differ, so a cut in the wrong place shows
    // up in the comparison.
    for (size_t i = 0; i < c.length; ++i) tip += static_cast<char>('a' + i % 26);
    // Cleared for each length, so the count of one below belongs to this tip alone.
    platform.TrayCalls.clear();
    form.UpdateTrayIcon(1, tip);
    ASSERT_EQ(platform.TrayCalls.size(), 1u);
    ExpectTipField(LastCall().Request, tip.substr(0, c.shown));
    // The whole tip is remembered, so asking again sends nothing.
    EXPECT_EQ(form.Tray.FTrayTip, tip);
    form.UpdateTrayIcon(1, tip);
    EXPECT_EQ(platform.TrayCalls.size(), 1u);
  }
}

// After the taskbar is created anew the icon must be added again, not modified. The image comes
// from the recorded index, but the tip is the start tip.
TEST_F(TrayIconFixture, TaskbarCreatedRestoresImageWithStartTipAndKeepsTheAskedTip) {
  form.AddTrayIcon(0);
  form.UpdateTrayIcon(1, "Gps works ok");
  platform.TrayCalls.clear();

  form.TaskbarCreated();
  ASSERT_EQ(platform.TrayCalls.size(), 1u);
  EXPECT_EQ(LastCall().Action, TrayAction::Add);
  EXPECT_EQ(LastCall().Request.ImageIndex, 1);
  ExpectTipField(LastCall().Request, kStartTip);
  // The recorded tip now differs from the one on display, and updates compare against the recorded
  // one.
  EXPECT_EQ(form.Tray.FTrayTip, "Gps works ok");

  // The start tip stays until the fix goes stale and fresh again.
  form.UpdateTrayIcon(1, "Gps works ok");
  EXPECT_EQ(platform.TrayCalls.size(), 1u);
  form.UpdateTrayIcon(0, "");
  form.UpdateTrayIcon(1, "Gps works ok");
  // The Add plus two changes: to the stale state and back to the fresh one, the second of which
  // brings the asked tip back.
  EXPECT_EQ(platform.TrayCalls.size(), 3u);
}

// A delete request carries just the window and the icon id that identify the icon; flags, callback
// message and tip stay zero.
TEST_F(TrayIconFixture, RemoveNamesOnlyTheIcon) {
  form.AddTrayIcon(1);
  form.RemoveTrayIcon();
  ASSERT_EQ(platform.TrayCalls.size(), 2u);
  const TrayIconRequest& request = LastCall().Request;
  EXPECT_EQ(LastCall().Action, TrayAction::Delete);
  EXPECT_EQ(request.hWnd, platform.OwnWindow);
  EXPECT_EQ(request.uID, 1u);
  EXPECT_EQ(request.uFlags, 0u);
  EXPECT_EQ(request.uCallbackMessage, 0u);
  ExpectTipField(request, "");
}

}  // namespace
}  // namespace orvitel
