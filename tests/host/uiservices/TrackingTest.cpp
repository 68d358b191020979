// Tools as the toolbox initialises them, and trackers with their view: the window conversions at
// the view's zoom, the sprite on the view's non-marking window port, snapping, cursors and
// auto-scrolling.

#include "TrackingTestPlugIn.h"

#include "host/base/HostConstants.h"
#include "host/journal/Journal.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/tools/Gestures.h"
#include "host/tools/ITool.h"
#include "host/tools/IToolBoxUtils.h"
#include "host/tracking/ISnapTo.h"
#include "host/tracking/IWindowPort.h"
#include "host/tracking/TrackingIDs.h"
#include "host/tracking/ViewGraphicsContext.h"
#include "host/views/HostUI.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/LayoutViews.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace trackingtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Holds the setup for both the plain and the parameterised tests. It doesn't derive from
// ::testing::Test, because TestWithParam already does and a class combining the two would then
// have two Test bases.
class TrackingFixture {
protected:
  TrackingFixture() {
    EXPECT_TRUE(host_.LoadPlugIn(plugin_.Get()));
    InterfacePtr<ITool> tool(tools_->QueryTool(kToyNoteToolClass));
    tools_->SetActiveTool(tool, kDefaultToolType);
    view_ = InterfacePtr<ILayoutControlData>(host_->GetUI().GetViews().QueryFrontView());
    // Another interface of the view's own object, so the calls read here are those of the view's
    // window.
    window_ = InterfacePtr<IWindowPort>(view_, IID_IWINDOWPORT);
    host_.GetJournal().Clear();
  }
  ~TrackingFixture() { host_->ShutDown(); }
  std::vector<std::string> Texts(const char* kind) { return host_.GetJournal().Texts(kind); }

  TrackingTestPlugIn plugin_;
  TestHost host_;
  DocBuilder doc_;
  // Initialisers run in declaration order, so this query needs host_ above it. The plug-in is
  // loaded only afterwards, in the constructor's body.
  InterfacePtr<IToolBoxUtils> tools_{UtilsBoss::QueryUtils<IToolBoxUtils>()};
  InterfacePtr<ILayoutControlData> view_;
  InterfacePtr<IWindowPort> window_;
};

class Tracking : public TrackingFixture, public ::testing::Test {};

// Uses a host of its own instead of the fixture, whose constructor clears the journal and with it
// the toolbox line checked here.
TEST(Tools, InitNamesTheToolPlacesItsWidgetOnceAndAnswersNone) {
  TrackingTestPlugIn plugin;
  TestHost fresh;
  ASSERT_TRUE(fresh.LoadPlugIn(plugin.Get()));
  InterfacePtr<IToolBoxUtils> tools(UtilsBoss::QueryUtils<IToolBoxUtils>());
  InterfacePtr<ITool> tool(tools->QueryTool(kToyNoteToolClass));
  // A second query of the same class must not initialise the tool again: the journal below holds a
  // single line.
  InterfacePtr<ITool> again(tools->QueryTool(kToyNoteToolClass));
  ASSERT_TRUE(tool);
  // Init passes a string key; the name read back is the text the plug-in's strings give for it.
  EXPECT_EQ(tool->GetName(), PMString("Toy Note"));
  EXPECT_TRUE(tool->IsToolOfType(ITool::kCreationToolType));
  EXPECT_FALSE(tool->IsToolOfType(ITool::kSelectionToolType));
  EXPECT_THAT(fresh.GetJournal().Texts("toolbox"),
              ElementsAre("tool 0x7E2901 \"Toy Note\" widget 0x7E2921 types 64 code 'none'"));
  fresh->ShutDown();
}

TEST_F(Tracking, TheHostsTextToolPassesTheTextToolCheckOfItsType) {
  InterfacePtr<ITool> text(tools_->QueryTool(kTextToolBoss));
  ASSERT_TRUE(text);
  tools_->SetActiveTool(text, kDefaultToolType);
  // Asks by type, not by class, to see that the activated tool is the one the toolbox holds for
  // that type.
  InterfacePtr<ITool> active(tools_->QueryActiveTool(kDefaultToolType));
  EXPECT_EQ(active->GetToolClass(), kTextToolBoss);
  EXPECT_EQ(active->GetToolKind(), ITool::kTextTool);
  EXPECT_EQ(InterfacePtr<ITool>(tools_->QueryTool(kDefaultToolBoss))->GetToolKind(), ITool::kOtherTool);
}

TEST_F(Tracking, TheSpriteDrawsHandlesThenItsShapeOnlyAsWindowFeedback) {
  view_->SetZoom(2);
  view_->SetScrollOffset({10, 20});
  ASSERT_TRUE(Gestures::Press({100, 100}));  // pasteboard (60, 70)
  Gestures::Move({140, 160});                // pasteboard (80, 100)
  // The sprite's area (60, 70, 80, 100) comes back in window pixels as (100, 100, 140, 160). Each
  // handle is 4 by 4 and centred on a corner, 100 - 2 = 98, going round from the top left. Fill
  // calls list width and height, the stroke lists edges.
  EXPECT_THAT(window_->GetCalls(kFalse),
              ElementsAre("11 save", "30 rgb 0 0.4 1", "58 fill rect 98 98 4 4", "58 fill rect 138 98 4 4",
                          "58 fill rect 138 158 4 4", "58 fill rect 98 158 4 4", "12 restore",
                          "59 stroke rect 100 100 140 160"));
  EXPECT_THAT(window_->GetCalls(kTrue), IsEmpty());
  // Adds 5000 to the cursor of the next move, 309 becoming 5309.
  Gestures::SetAlternateCursor(true);
  Gestures::Move({150, 160});
  Gestures::Release({150, 160});
  // The first bounds change has nothing to hide. The second hides the old shape before the new one
  // shows, and the release hides the sprite before destroying it.
  EXPECT_THAT(Texts("sprite"), ElementsAre("create non-marking", "bounds changed", "show (100, 100, 140, 160)",
                                           "bounds changed", "hide", "show (100, 100, 150, 160)", "hide", "destroy"));
  EXPECT_THAT(Texts("tracker"), ::testing::IsSupersetOf({"tracking began", "tracking moved", "cursor 309",
                                                         "cursor 5309", "tracking ended"}));
  EXPECT_THAT(Texts("snap"), ElementsAre("snapping off"));
  EXPECT_FALSE(InterfacePtr<ISnapTo>(view_, IID_ISNAPTO)->IsSnapping());
}

TEST_F(Tracking, APointOutsideTheViewScrollsByTheOvershootBeforeTheMove) {
  window_->SetBounds({0, 0, 400, 300});
  view_->SetZoom(2);
  // Given in pasteboard points and converted for the press, so at zoom 2 the window point is (100,
  // 100).
  ASSERT_TRUE(Gestures::Press(Gestures::WindowPointOf({50, 50})));
  Gestures::Move({450, 100});                // 50 pixels beyond the right edge
  Gestures::Move({300, 100});
  // The overshoot of 450 - 400 = 50 pixels is 25 points at zoom 2. The second move is inside the
  // view and scrolls no further.
  EXPECT_EQ(view_->GetScrollOffset(), (PMPoint{25, 0}));
  EXPECT_THAT(Texts("tracker"), ::testing::Contains("auto-scroll by (25, 0)"));
  // The scroll comes before the conversion: 450 / 2 + 25 = 250, then 300 / 2 + 25 = 175.
  EXPECT_THAT(Texts("test"), ElementsAre("begin (50, 50)", "update (250, 50)", "update (175, 50)"));
  EXPECT_THAT(Texts("sprite"), ::testing::Contains("scroll"));
}

TEST_F(Tracking, AContextFollowsTheViewAndKeepsMarkingApartFromFeedback) {
  view_->SetZoom(2);
  view_->SetScrollOffset({10, 20});
  view_->SetWindowOrigin({5, 5});
  ViewGraphicsContext content(view_, kTrue);
  ViewGraphicsContext feedback(view_, kFalse);
  // The scroll offset is the pasteboard point that lies at the window origin.
  EXPECT_EQ(content.PasteboardToWindow(PMPoint{10, 20}), (PMPoint{5, 5}));
  // The inverse: (25 - 5) / 2 + 10 = 20 and (45 - 5) / 2 + 20 = 40.
  EXPECT_EQ(content.WindowToPasteboard(PMPoint{25, 45}), (PMPoint{20, 40}));
  content.GetPort()->SetLineWidth(1);
  content.GetPort()->StrokeRect(10, 20, 30, 40);
  view_->SetZoom(1);
  feedback.GetPort()->MoveTo(10, 20);
  // The port scales widths as well as points: width 1 becomes 2, and the right edge (30 - 10) * 2
  // + 5 = 45.
  EXPECT_THAT(window_->GetCalls(kTrue), ElementsAre("17 line width 2", "59 stroke rect 5 5 45 45"));
  EXPECT_THAT(window_->GetCalls(kFalse), ElementsAre("5 move to 5 5"));
  EXPECT_THAT(Texts("window"), ElementsAre("context marking", "context non-marking"));
}

// A press at window (100, 100) and one move: the tracker updates only beyond 3 window pixels.
struct ThresholdCase {
  const char* name;
  PMReal zoom;
  PMPoint scroll;
  // In window pixels, while the expected note gives the point in pasteboard coordinates.
  PMPoint moveTo;
  const char* note;
};

class Threshold : public TrackingFixture, public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(Threshold, CountsWindowPixelsAtTheViewsZoom) {
  view_->SetZoom(GetParam().zoom);
  view_->SetScrollOffset(GetParam().scroll);
  ASSERT_TRUE(Gestures::Press({100, 100}));
  Gestures::Move(GetParam().moveTo);
  // The press has already noted its begin, so the list isn't empty and the last note is the
  // move's.
  EXPECT_EQ(Texts("test").back(), GetParam().note);
}

// The zoom 0.5 case separates the two units: 2 window pixels are 4 pasteboard points, yet the move
// stays within. The scrolled case moves up 4 pixels and lands at 100 / 2 + 10 = 60 and 96 / 2 + 20
// = 68.
INSTANTIATE_TEST_SUITE_P(
    Tracking, Threshold,
    ::testing::Values(ThresholdCase{"ThreePixelsAtZoom1", 1, {}, {103, 97}, "within (103, 97)"},
                      ThresholdCase{"JustBeyondAtZoom1", 1, {}, {103.5, 100}, "update (103.5, 100)"},
                      ThresholdCase{"ThreePixelsAtZoom2", 2, {}, {103, 103}, "within (51.5, 51.5)"},
                      ThresholdCase{"FourPixelsAtZoom2", 2, {}, {100, 104}, "update (50, 52)"},
                      ThresholdCase{"TwoPixelsAtZoomHalf", 0.5, {}, {102, 100}, "within (204, 200)"},
                      ThresholdCase{"FourPixelsScrolledAtZoom2", 2, {10, 20}, {100, 96}, "update (60, 68)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace trackingtest
