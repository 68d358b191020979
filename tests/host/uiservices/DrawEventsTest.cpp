// Draw events of a view's spread: the message order, the flags of each mode, handlers that draw
// an object themselves, and the recording port.

#include "UIServicesTestPlugIn.h"

#include "host/drawing/DrawEvents.h"
#include "host/journal/Journal.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace uiservicestest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;

// A 2-page spread following the master (one frame on it), with a frame and a group of two.
class DrawEventsTest : public ::testing::Test {
protected:
  // Builds the document all tests share, then clears the journal so that the entries a test reads
  // come from its own drawing.
  DrawEventsTest() {
    EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    spread_ = doc_.AddSpread(2);
    pages_ = doc_.GetPagesOf(spread_);
    master_ = doc_.GetMasterSpreads().front();
    // Both pages take the same master, yet the expected list below holds the master's messages
    // once, ahead of the pages.
    for (UID page : pages_) doc_.SetMaster(page, master_);
    masterFrame_ = doc_.AddFrame(master_, {10, 10, 50, 50});
    frame_ = doc_.AddFrame(spread_, {20, 20, 120, 80});
    const UID a = doc_.AddFrame(spread_, {200, 20, 260, 80});
    const UID b = doc_.AddFrame(spread_, {300, 20, 360, 80});
    members_ = {a, b};
    group_ = doc_.AddGroup({a, b});
    host_.GetJournal().Clear();
  }

  std::vector<std::string> Draw(DrawMode mode) { return DrawView(doc_.GetDocument(), spread_, mode); }
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }
  // Gives a message in the handler's journal form, number then decimal UID: M(10500, 7) is "10500
  // 7". The "draw" entries use ToHex instead.
  static std::string M(int message, UID uid) { return std::to_string(message) + " " + std::to_string(uid); }

  // Declared before host_, so the host that loaded the plug-in is destroyed first.
  UIServicesTestPlugIn plugin_;
  TestHost host_;
  DocBuilder doc_;
  UID spread_ = kInvalidUID, master_ = kInvalidUID, masterFrame_ = kInvalidUID, frame_ = kInvalidUID,
      group_ = kInvalidUID;
  std::vector<UID> pages_, members_;
};

TEST_F(DrawEventsTest, SendsEveryMessageInTheHostsOrder) {
  Draw(DrawMode::kScreen);
  const UID layer = doc_.GetSpreadLayer(spread_), masterLayer = doc_.GetSpreadLayer(master_);
  // Messages nest: the spread opens, its master is drawn completely, and 10502 for the spread
  // comes last of all. The flags line is the handler's own note during 10500.
  std::vector<std::string> expected = {M(10500, spread_), "flags 0x0 printing 0 pdf 0", M(10501, spread_),
                                       M(10521, master_), M(10522, master_), M(10506, masterLayer),
                                       M(10507, masterLayer), M(10518, masterFrame_), M(10519, masterFrame_),
                                       M(10520, masterFrame_), M(10508, masterLayer), M(10523, master_)};
  // Each page runs through its six messages before the next page starts, 10505 closing it.
  for (UID page : pages_) {
    for (int message : {10503, 10504, 10509, 10510, 10511, 10505}) expected.push_back(M(message, page));
  }
  for (const std::string& line : {M(10506, layer), M(10507, layer), M(10518, frame_), M(10519, frame_),
                                  M(10520, frame_), M(10512, group_), M(10513, group_)}) {
    expected.push_back(line);
  }
  // The members come between the group's 10513 and 10514, in the order in which they were given to
  // AddGroup.
  for (UID member : members_) {
    for (int message : {10518, 10519, 10520}) expected.push_back(M(message, member));
  }
  for (const std::string& line : {M(10514, group_), M(10508, layer), M(10502, spread_)}) expected.push_back(line);
  // Matches order and number exactly, so an extra or repeated message fails as well.
  EXPECT_THAT(Texts("test"), ElementsAreArray(expected));
}

TEST_F(DrawEventsTest, TheModeSetsTheFlagsTheTargetAndThePDFAnswer) {
  Draw(DrawMode::kPrint);
  EXPECT_THAT(Texts("test"), Contains("flags 0x200 printing 1 pdf 0"));
  // Leaves only the PDF drawing's entries for the last check.
  host_.GetJournal().Clear();
  // The handler's frame is screen-only: nothing reaches the port in PDF mode.
  EXPECT_THAT(Draw(DrawMode::kPDF), ElementsAre());
  EXPECT_THAT(Texts("test"), Contains("flags 0x200 printing 0 pdf 1"));
}

TEST_F(DrawEventsTest, TheRedFrameReachesThePortCallForCall) {
  const std::vector<std::string> calls = Draw(DrawMode::kScreen);
  // Two pages with six port calls each. The check is fatal because the lines below index into the
  // list.
  ASSERT_EQ(calls.size(), 12u);
  EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 6),
              ElementsAre("11 save", "30 rgb 1 0 0", "24 opacity 1 1", "17 line width 5",
                          "59 stroke rect 2.5 2.5 609.5 789.5", "12 restore"));
  // Index 10 is 6 + 4, the second page's stroke. The 5-point line is inset by half its width: 612
  // + 2.5 = 614.5 on the left and 1224 - 2.5 = 1221.5 on the right.
  EXPECT_EQ(calls[10], "59 stroke rect 614.5 2.5 1221.5 789.5");
  EXPECT_EQ(Texts("port"), calls);
}

TEST_F(DrawEventsTest, AnAnswerOfTrueSkipsTheHostsDrawingButNotTheSequence) {
  // Shared with the plug-in's handler, which then answers true at the first message of each frame.
  DrawBehaviour().answerTrueAt = 10518;
  Draw(DrawMode::kScreen);
  EXPECT_THAT(Texts("draw"), Contains("host drawing skipped for " + ToHex(frame_)));
  EXPECT_THAT(Texts("test"), Contains(M(10520, frame_)));
  EXPECT_THAT(Texts("test"), Contains(M(10502, spread_)));
  // Back to no answer, so that the second drawing shows the host drawing the same frame.
  DrawBehaviour().answerTrueAt = 0;
  host_.GetJournal().Clear();
  Draw(DrawMode::kScreen);
  EXPECT_THAT(Texts("draw"), Contains("host draws " + ToHex(frame_)));
}

}  // namespace
}  // namespace uiservicestest
