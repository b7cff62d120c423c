// WM_COPYDATA both ways: texts we send, requests we answer, commands we obey,
// and everything else another window might send us.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "CycleFixture.h"
#include "core/Cp1251.h"
#include "subtitles/ExpandTemplate.h"

namespace orvitel {
namespace {

using namespace std::string_literals;
using testing::CycleFixture;
using testing::kKestrovanWindow;
using testing::SentCopyData;

constexpr WindowHandle kRequester = 0x3000;

struct KestrovanExchange : CycleFixture {
  std::vector<std::string> TextsOf(const TGpsDataType& record, int32_t index) {
    std::vector<std::string> texts;
    for (const TCustomText& entry : record.CustomTexts)
      if (entry.Index == index) texts.push_back(entry.Text);
    return texts;
  }
};

TEST_F(KestrovanExchange, TextsGoOutAsKindOneFromOurWindowAndNowhereWithoutATarget) {
  form->SendText(kKestrovanWindow, "Say1abc");
  form->SendText(kKestrovanWindow, "");
  form->SendText(0, "lost");
  form->SendCopyData(0, 2, "lost too");
  ASSERT_EQ(platform.Sent.size(), 2u);
  for (const SentCopyData& sent : platform.Sent) {
    EXPECT_EQ(sent.Target, kKestrovanWindow);
    EXPECT_EQ(sent.Sender, platform.OwnWindow);
    EXPECT_EQ(sent.Kind, 1u);
  }
  EXPECT_EQ(platform.Sent[0].Payload, "Say1abc");
  EXPECT_EQ(platform.Sent[1].Payload, "");
}

TEST_F(KestrovanExchange, RequestIsAnsweredToItsSenderWithThePlainExpansion) {
  form->Settings.FSendSubtitleToKestrovan = false;  // replies do not depend on it
  form->Publishing.FGpsData->Sample.Status = gsFixOk;
  form->Publishing.FGpsData->CustomTexts.push_back({"cam", 3});
  const std::pair<std::string, std::string> rows[] = {
      {"%GpsStatus%", Cp1251("GPS: ОК")},
      {"[%QustomText3%] %QustomText4%.", "[cam] ."},
      {"", ""},
      {"\x01\xFF binary\0 stays"s, "\x01\xFF binary\0 stays"s},
  };
  for (const auto& [request, reply] : rows) {
    platform.Sent.clear();
    form->WMCopyData(kRequester, 1, request);
    ASSERT_EQ(platform.Sent.size(), 1u) << request;
    EXPECT_EQ(platform.Sent[0].Target, kRequester);
    EXPECT_EQ(platform.Sent[0].Sender, platform.OwnWindow);
    EXPECT_EQ(platform.Sent[0].Kind, 1u);
    EXPECT_EQ(platform.Sent[0].Payload, reply);
  }
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(KestrovanExchange, RequestWithoutARequesterIsNotAnswered) {
  form->WMCopyData(0, 1, "%GpsStatus%");
  EXPECT_TRUE(platform.Sent.empty());
}

TEST_F(KestrovanExchange, RequestNamingOurOwnWindowDoesNotLoop) {
  // As Windows would, deliver anything sent to our own window straight back.
  int delivered = 0;
  platform.OnSend = [&](const SentCopyData& sent) {
    if (sent.Target != platform.OwnWindow) return;
    if (++delivered > 10) FAIL() << "reply came back as a new request";
    const SentCopyData copy = sent;
    form->WMCopyData(copy.Sender, copy.Kind, copy.Payload);
  };
  form->WMCopyData(platform.OwnWindow, 1, "%GpsStatus%");
  EXPECT_TRUE(platform.Sent.empty());
  // Commands from our own window are still commands.
  form->WMCopyData(platform.OwnWindow, 2, "Text1=mine");
  EXPECT_EQ(form->Settings.FTexts[1], "mine");
}

TEST_F(KestrovanExchange, CustomTextIsAddedOnceThenChanged) {
  form->WMCopyData(kKestrovanWindow, 2, "QustomText3=first");
  form->WMCopyData(kKestrovanWindow, 2, "QustomText3=second");
  form->WMCopyData(kKestrovanWindow, 2, "QustomText0=");
  form->WMCopyData(kKestrovanWindow, 2, "QustomText9=zero\0"s);
  EXPECT_EQ(TextsOf(*form->Publishing.FGpsData, 3), std::vector<std::string>{"second"});
  EXPECT_EQ(TextsOf(*form->Publishing.FGpsData, 0), std::vector<std::string>{""});
  EXPECT_EQ(TextsOf(*form->Publishing.FGpsData, 9), std::vector<std::string>{"zero\0"s});
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 4u);
  const std::string stamp = "5/17/2024 1:45:01 PM: ";
  EXPECT_EQ(lines[0], stamp + Cp1251("Задана строка ") + "QustomText3=first");
  EXPECT_EQ(lines[1], stamp + Cp1251("Изменени строка ") + "QustomText3=second");
  EXPECT_EQ(lines[2], stamp + Cp1251("Задана строка ") + "QustomText0=");
  EXPECT_EQ(lines[3], stamp + Cp1251("Задана строка ") + "QustomText9=zero\\x00");
}

// A peer's payload is one log entry whatever it holds: line ends and other
// control bytes are shown escaped, and a long one is cut with its size noted.
TEST_F(KestrovanExchange, LoggedPayloadsCannotForgeLinesOrFillTheDisk) {
  form->WMCopyData(kKestrovanWindow, 2, "Text1=a\r\n1/1/2000 0:00:00 AM: forged\tline\x01");
  const std::string big = "Text2=" + std::string(100000, 'x');
  form->WMCopyData(kKestrovanWindow, 2, big);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  const std::string stamp = "5/17/2024 1:45:01 PM: ";
  EXPECT_EQ(lines[0], stamp + Cp1251("Изменени строка ") +
                          "Text1=a\\r\\n1/1/2000 0:00:00 AM: forged\\tline\\x01");
  EXPECT_EQ(lines[1], stamp + Cp1251("Изменени строка ") + big.substr(0, 512) +
                          Cp1251("... (обрезано, всего 100006 байт)"));
  EXPECT_EQ(form->Settings.FTexts[2], big.substr(6));  // the command itself is taken whole
}

// Two instances, each answering a request that names the other's window, would
// reply to each other inside each other's sends until a stack overflowed.
TEST_F(KestrovanExchange, ARequestArrivingDuringOurAnswerIsNotAnswered) {
  constexpr WindowHandle kOtherInstance = 0x3000;
  int depth = 0;
  platform.OnSend = [&](const SentCopyData& sent) {
    if (sent.Target != kOtherInstance || ++depth > 50) return;
    // The other instance answers our answer with a request of its own.
    form->WMCopyData(kOtherInstance, 1, "again %GpsStatus%");
  };
  form->WMCopyData(kOtherInstance, 1, "first");
  EXPECT_EQ(depth, 1);
  ASSERT_EQ(platform.Sent.size(), 1u);
  EXPECT_EQ(platform.Sent[0].Payload, "first");
  // Once the answer is out, requests are answered again.
  platform.OnSend = nullptr;
  form->WMCopyData(kOtherInstance, 1, "second");
  EXPECT_EQ(platform.Sent.size(), 2u);
}

// Kestrovan may ask while one of our Say texts is on its way to it: the
// request is answered inside that send, and its commands reach the later
// slots of the tick.
TEST_F(KestrovanExchange, ARequestCrossingOurSayIsAnsweredInsideIt) {
  StartReader();
  form->Settings.FTexts[1] = "one";
  form->Settings.FTexts[2] = "%QustomText1%";
  std::vector<std::string> inside;
  platform.OnSend = [&](const SentCopyData& sent) {
    if (sent.Target == kRequester) inside.push_back(sent.Payload);
    if (sent.Target != kKestrovanWindow || sent.Payload != "Say1one") return;
    form->WMCopyData(kRequester, 1, "asked %QustomText1%");
    form->WMCopyData(kKestrovanWindow, 2, "QustomText1=set");
  };
  Tick();
  EXPECT_EQ(inside, (std::vector<std::string>{"asked "}));
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1one", "Say2set"}));
}

// Another instance whose "Kestrovan" is our window answers each of our Say
// texts. We answer its answer, once: it is inside its own answer then and
// leaves ours unanswered, so the exchange ends there.
TEST_F(KestrovanExchange, AnotherInstanceAnsweringOurSayStopsAtItsOwnAnswer) {
  StartReader();
  form->Settings.FTexts[1] = "one";
  bool otherAnswering = false;
  int depth = 0, deepest = 0;
  platform.OnSend = [&](const SentCopyData& sent) {
    if (sent.Target != kKestrovanWindow) return;
    const SentCopyData copy = sent;
    deepest = std::max(deepest, ++depth);
    if (!otherAnswering) {
      otherAnswering = true;
      form->WMCopyData(kKestrovanWindow, 1, copy.Payload);  // its answer
      otherAnswering = false;
    }
    --depth;
  };
  Tick();
  EXPECT_EQ(deepest, 2);
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1one", "Say1one"}));
  // Outside our sends its requests are answered as before.
  platform.OnSend = nullptr;
  form->WMCopyData(kKestrovanWindow, 1, "%GpsStatus%x");
  EXPECT_EQ(Says().size(), 3u);
}

TEST_F(KestrovanExchange, CustomTextChangesTheFirstEntryOfItsNumber) {
  form->Publishing.FGpsData->CustomTexts = {{"a", 5}, {"b", 5}};
  form->WMCopyData(kKestrovanWindow, 2, "QustomText5=new");
  ASSERT_EQ(form->Publishing.FGpsData->CustomTexts.size(), 2u);
  EXPECT_EQ(form->Publishing.FGpsData->CustomTexts[0].Text, "new");
  EXPECT_EQ(form->Publishing.FGpsData->CustomTexts[1].Text, "b");
}

// Nothing else of the record changes between these ticks: the slot is made
// again because its custom text did.
TEST_F(KestrovanExchange, ACustomTextChangedBetweenTicksIsSentAtTheNextTick) {
  StartReader();
  form->Settings.FTexts[1] = "[%QustomText3%]";
  Tick();
  form->WMCopyData(kKestrovanWindow, 2, "QustomText3=first");
  Tick();
  Tick();
  form->WMCopyData(kKestrovanWindow, 2, "QustomText3=second");
  Tick();
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1[]", "Say1[first]", "Say1[second]"}));
}

// A peer's custom text that holds a placeholder's name is shown as the peer
// wrote it, next to the template's own position.
TEST_F(KestrovanExchange, ACustomTextHoldingPositionNamesIsShownAsWritten) {
  StartReader();
  form->WMCopyData(kKestrovanWindow, 2, "Text1=%QustomText1% at %Latitude% %Longitude%");
  form->WMCopyData(kKestrovanWindow, 2, "QustomText1=[%Latitude%,%Longitude%,%Speed%]");
  Fix(platform.Clock - 3.0 / 24);  // 55 deg 40.1234' N, 37 deg 36.5678' E
  Tick(0);
  EXPECT_EQ(Says(), std::vector<std::string>{
                        "Say1[%Latitude%,%Longitude%,%Speed%] at 55.668723 37.609463"});
}

TEST_F(KestrovanExchange, TemplateCommandReplacesTheSlotForTheNextTick) {
  StartReader();
  form->Settings.FTexts[1] = "old";
  form->Settings.FTexts[2] = "two";
  Tick();
  form->WMCopyData(kKestrovanWindow, 2, "Text1=abc");
  form->WMCopyData(kKestrovanWindow, 2, "Text2=");
  EXPECT_EQ(form->Settings.FTexts[1], "abc");
  EXPECT_EQ(form->Settings.FTexts[2], "");
  Tick();
  EXPECT_EQ(Says(), (std::vector<std::string>{"Say1old", "Say2two", "Say1abc"}));
  Tick(11000);  // an emptied slot sends nothing, not even at a lapse
  EXPECT_EQ(Says().back(), "Say1abc");
  EXPECT_EQ(Says().size(), 4u);
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(Cp1251("Изменени строка ") + "Text1=abc"), std::string::npos);
  EXPECT_NE(lines[1].find(Cp1251("Изменени строка ") + "Text2="), std::string::npos);
}

TEST_F(KestrovanExchange, IgnoredMessagesChangeNothingAndLogNothing) {
  struct Row {
    uintptr_t kind;
    std::string payload;
  } rows[] = {
      {2, "Text0=x"},
      {2, "Text9=x"},
      {2, "text1=x"},
      {2, "Text1"},
      {2, "QustomTextA=x"},
      {2, "QustomText12=x"},
      {2, "qustomtext1=x"},
      {2, "QustomText1"},
      {2, ""},
      {2, "\0Text1=x"s},
      {0, "Text1=x"},
      {3, "QustomText1=x"},
      {0, "%GpsStatus%"},
      {3, "%GpsStatus%"},
      {std::numeric_limits<uintptr_t>::max(), "Text1=x"},
      {std::numeric_limits<uintptr_t>::max(), ""},
      {0x101, "Text1=x"},  // only the whole value counts, not its low byte
  };
  form->Settings.FTexts[1] = "keep";
  for (const Row& row : rows) {
    form->WMCopyData(kKestrovanWindow, row.kind, row.payload);
  }
  for (int slot = 2; slot <= kTextSlots; ++slot) EXPECT_EQ(form->Settings.FTexts[slot], "") << slot;
  EXPECT_EQ(form->Settings.FTexts[1], "keep");
  EXPECT_TRUE(form->Publishing.FGpsData->CustomTexts.empty());
  EXPECT_TRUE(platform.Sent.empty());
  EXPECT_TRUE(LogLines().empty());
}

// A template is taken whole; a custom text is kept as far as an expansion
// can show it, and the first cut is logged.
TEST_F(KestrovanExchange, MegabytePayloadsAreTakenAsFarAsTheyCanBeShown) {
  const std::string big(4 * 1024 * 1024, '\xAB');
  form->WMCopyData(kKestrovanWindow, 2, "Text8=" + big);
  EXPECT_EQ(form->Settings.FTexts[8], big);
  form->WMCopyData(kKestrovanWindow, 2, "QustomText1=" + big);
  EXPECT_EQ(*form->Publishing.FGpsData->FindCustomText(1), big.substr(0, kMaxExpandedText));
  form->WMCopyData(kKestrovanWindow, 2, "QustomText2=" + big);
  EXPECT_EQ(form->Publishing.FGpsData->FindCustomText(2)->size(), kMaxExpandedText);
  const std::vector<std::string> lines = LogLines();
  const auto cuts = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find(
               Cp1251(": Строка QustomText1 обрезана до 65536 байт (получено 4194304 байт)")) !=
           std::string::npos;
  });
  EXPECT_EQ(cuts, 1);
  EXPECT_EQ(lines.size(), 4u) << "three commands and one cut";
  form->WMCopyData(kRequester, 1, big + "%QustomText1%");
  ASSERT_EQ(platform.Sent.size(), 1u);
  EXPECT_EQ(platform.Sent[0].Payload, big.substr(0, kMaxExpandedText));
  form->WMCopyData(kRequester, 5, big);
  EXPECT_EQ(platform.Sent.size(), 1u);
}

}  // namespace
}  // namespace orvitel
