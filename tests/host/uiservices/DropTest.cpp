// The drop side of drag and drop: a drag begun on a palette's source dropped onto page items.

#include "UIServicesTestPlugIn.h"

#include "host/dragdrop/DragSources.h"
#include "host/dragdrop/DropTargets.h"
#include "host/journal/Journal.h"
#include "host/panels/PaletteManager.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/views/HostUI.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace uiservicestest {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class Drops : public ::testing::Test {
protected:
  Drops() {
    unsetenv("DISPLAY");
    EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    spread_ = doc_.GetSpreads().front();
    emptyFrame_ = doc_.AddFrame(spread_, {10, 10, 110, 110});
    textFrame_ = TextBuilder(doc_).AddTextFrame(spread_, {200, 10, 300, 110});
    // A frame above the empty one, holding content.
    filled_ = doc_.AddFrame(spread_, {50, 50, 90, 90});
    doc_.AddItem(kFrameItemBoss, filled_, {0, 0, 40, 40});
    panel_ = host_->GetUI().GetPalettes().Open("Asset Palette");
    EXPECT_NE(panel_, 0);
    host_.GetJournal().Clear();
  }

  bool DragAndDrop(const PMPoint& to) { return StartDrag(panel_, {5, 5}) && DropTargets::DropAt(to); }
  std::vector<std::string> Texts(const std::string& kind) { return host_.GetJournal().Texts(kind); }

  UIServicesTestPlugIn plugin_;
  TestHost host_;
  DocBuilder doc_;
  UID spread_ = kInvalidUID, emptyFrame_ = kInvalidUID, textFrame_ = kInvalidUID, filled_ = kInvalidUID;
  int32 panel_ = 0;
};

TEST_F(Drops, AnEmptyGraphicFrameTakesTheAssetAndReadsItsId) {
  EXPECT_TRUE(DragAndDrop({20, 20}));
  EXPECT_THAT(Texts("test"), ElementsAre("dropped 77 on " + std::to_string(emptyFrame_)));
  EXPECT_THAT(Texts("drop"), ElementsAre(ToHex(emptyFrame_) + " accepts 0x4D46", "drop on " + ToHex(emptyFrame_) + ": 0"));
  EXPECT_THAT(Texts("drag"), Contains("internalize 0x4D46: done"));
}

TEST_F(Drops, TextFramesAndFilledFramesRefuseAndTheTopmostIsAskedFirst) {
  EXPECT_FALSE(DragAndDrop({250, 50}));
  EXPECT_THAT(Texts("test"), ElementsAre());
  // Over the filled frame, which lies on the empty one: refused there, taken by the one below.
  host_.GetJournal().Clear();
  EXPECT_TRUE(DragAndDrop({60, 60}));
  EXPECT_THAT(Texts("drop"), ElementsAre(ToHex(filled_) + " won't accept", ToHex(emptyFrame_) + " accepts 0x4D46",
                                         "drop on " + ToHex(emptyFrame_) + ": 0"));
}

TEST_F(Drops, NothingToDropWithoutADrag) {
  EXPECT_FALSE(DropTargets::DropAt({20, 20}));
  EXPECT_THAT(Texts("drop"), ElementsAre("at (20, 20): no drag"));
  // A drag is dropped once.
  EXPECT_TRUE(DragAndDrop({20, 20}));
  EXPECT_FALSE(DropTargets::DropAt({20, 20}));
}

}  // namespace
}  // namespace uiservicestest
