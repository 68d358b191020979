// Scripted gestures on the front layout view: the tracker of the active tool gets pasteboard
// points at the view's zoom, modifier changes without a move, and an abort without the end hook.

#include "UIServicesTestPlugIn.h"

#include "host/base/HostConstants.h"
#include "host/events/KeyEvent.h"
#include "host/journal/Journal.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/tools/Gestures.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace uiservicestest {
namespace {

using ::testing::ElementsAre;

// The parameter is the view's zoom.
class GestureTest : public ::testing::TestWithParam<int> {
protected:
  GestureTest() {
    EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    InterfacePtr<IToolBoxUtils> tools(UtilsBoss::QueryUtils<IToolBoxUtils>());
    InterfacePtr<ITool> tool(tools->QueryTool(kToySelectToolClass));
    // A press starts the tracker of the active tool, so the toy tool must be active before any
    // gesture.
    tools->SetActiveTool(tool, kDefaultToolType);
    InterfacePtr<ILayoutControlData> view(host_->GetUI().GetViews().QueryFrontView());
    view->SetZoom(GetParam());
    // Drops what loading and activating wrote, leaving the gesture's own entries.
    host_.GetJournal().Clear();
  }
  std::vector<std::string> Notes() { return host_.GetJournal().Texts("test"); }

  UIServicesTestPlugIn plugin_;
  TestHost host_;
  DocBuilder doc_;
};

TEST_P(GestureTest, PressMovesAndReleaseReachTheTrackerInPasteboardPoints) {
  const int z = GetParam();
  // Turns window pixels into the noted pasteboard point: at zoom 2, (140, 160) becomes "(70, 80)".
  // The division is on integers, so the coordinates used here must be multiples of the zoom.
  const auto at = [z](int x, int y) { return "(" + std::to_string(x / z) + ", " + std::to_string(y / z) + ")"; };
  ASSERT_TRUE(Gestures::Press({100, 100}));
  Gestures::Move({120, 100});
  Gestures::Move({140, 160});
  // Same point, new modifier: the tracker must still be called, and told that nothing moved.
  Gestures::Move({140, 160}, kShiftModifier);
  Gestures::Release({140, 160});
  EXPECT_THAT(Notes(), ElementsAre("begin " + at(100, 100), "continue " + at(120, 100) + " moved",
                                   "continue " + at(140, 160) + " moved", "continue " + at(140, 160) + " still shift",
                                   "end " + at(140, 160)));
  EXPECT_TRUE(host_.GetJournal().Contains("tracker", "cursor 277"));
}

TEST_P(GestureTest, AnAbortCallsAbortTrackingAndNoEndHook) {
  ASSERT_TRUE(Gestures::Press({100, 100}));
  Gestures::Move({110, 100});
  Gestures::Abort();
  // The abort has ended the gesture, so this release must add no note.
  Gestures::Release({110, 100});
  // Begin, continue and abort make three. The check is fatal since back() needs a list that isn't
  // empty.
  ASSERT_EQ(Notes().size(), 3u);
  EXPECT_EQ(Notes().back(), "abort");
}

// At zoom 1 window and pasteboard distances agree; zoom 2 tells them apart.
INSTANTIATE_TEST_SUITE_P(Zoom, GestureTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace uiservicestest
