// Layout views: the front view, the current spread and page, coordinate conversions and
// invalidation.

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/documents/DocumentManager.h"
#include "host/journal/Journal.h"
#include "host/objects/InterfacePtr.h"
#include "host/objects/UtilsBoss.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/views/ILayoutControlData.h"
#include "host/views/ILayoutViewUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace hs;
using ::testing::ElementsAre;

// A test starts with a host and no document. The DocBuilder a test constructs brings the document,
// and with it the front view that FrontView() finds, so a view can be queried only after the
// builder exists.
class LayoutViewsTest : public ::testing::Test {
protected:
  InterfacePtr<ILayoutViewUtils> Utils() { return InterfacePtr<ILayoutViewUtils>(host_->GetUtilsBoss(), IID_ILAYOUTVIEWUTILS); }
  // Asks the host again on each call, so a test can tell a view it holds from the one that is in
  // front now. The result is null when no view is in front.
  InterfacePtr<ILayoutControlData> FrontView() { return InterfacePtr<ILayoutControlData>(Utils()->QueryFrontView()); }

  TestHost host_;
};

TEST_F(LayoutViewsTest, SetSpreadCommandMakesTheSecondSpreadCurrent) {
  DocBuilder builder;
  const UID second = builder.AddSpread(2);
  InterfacePtr<ILayoutControlData> view = FrontView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->GetDocument(), builder.GetDocument());
  EXPECT_EQ(view->GetSpread(), builder.GetSpreads().at(0));
  EXPECT_EQ(view->GetPage(), builder.GetPages().at(0));

  // The command takes its target spread from the item list, and the list carries the database that
  // the UID belongs to.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCurrentSpreadCmdBoss));
  ASSERT_TRUE(command);
  UIDList items(builder.GetDataBase());
  items.Append(second);
  command->SetItemList(items);
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  EXPECT_EQ(FrontView()->GetSpread(), second);
  EXPECT_EQ(FrontView()->GetSpreadRef(), UIDRef(builder.GetDataBase(), second));
  // The current page follows the spread: it becomes the first page of the second spread, with no
  // separate call to set it.
  EXPECT_EQ(FrontView()->GetPage(), builder.GetPagesOf(second).at(0));
  EXPECT_TRUE(host_.GetJournal().Contains("view", "current spread " + std::to_string(second)));
  // A UID that is no spread of the document changes nothing.
  EXPECT_FALSE(view->SetSpread(builder.GetPages().at(0)));
  EXPECT_EQ(view->GetSpread(), second);
}

// One view setup: the scroll is a pasteboard point, subtracted before zooming, and the origin is a
// window offset, added after it.
struct ZoomRow {
  PMReal zoom;
  PMPoint scroll;
  PMPoint origin;
};

class ViewConversions : public LayoutViewsTest, public ::testing::WithParamInterface<ZoomRow> {};

// With zoom 2, scroll (-50, 30) and origin (0, 24), the point (130.5, -42) becomes (361, -144) in
// the view and (361, -120) in the window. Converting back must give the starting point exactly.
TEST_P(ViewConversions, PointsRoundTripAndInvalidationIsInViewCoordinates) {
  DocBuilder builder;
  InterfacePtr<ILayoutControlData> view = FrontView();
  view->SetZoom(GetParam().zoom);
  view->SetScrollOffset(GetParam().scroll);
  view->SetWindowOrigin(GetParam().origin);
  const PMPoint pasteboard{130.5, -42};
  const PMPoint inView = view->PasteboardToView(pasteboard);
  EXPECT_EQ(inView, (PMPoint{(130.5 - GetParam().scroll.x) * GetParam().zoom, (-42 - GetParam().scroll.y) * GetParam().zoom}));
  const PMPoint inWindow = view->ViewToWindow(inView);
  EXPECT_EQ(inWindow, (PMPoint{inView.x + GetParam().origin.x, inView.y + GetParam().origin.y}));
  EXPECT_EQ(view->ViewToPasteboard(view->WindowToView(inWindow)), pasteboard);

  // Cleared after the setters, so the single entry counted below comes from the invalidation
  // alone.
  host_.GetJournal().Clear();
  const PMRect rect{100, 200, 110, 205};
  Utils()->InvalidateFrontView(rect);
  const PMRect expected = view->PasteboardToView(rect);
  EXPECT_DOUBLE_EQ(expected.Width(), 10 * GetParam().zoom);
  EXPECT_EQ(view->ViewToPasteboard(expected), rect);
  ASSERT_EQ(host_.GetJournal().Texts("view").size(), 1u);
  EXPECT_THAT(host_.GetJournal().Texts("view")[0], ::testing::HasSubstr("invalidate ("));
}

// The rows go from no offset at all, through scroll and origin at zoom 1, to the same offsets at
// zoom 2, where scaling before subtracting the scroll would give a different point.
INSTANTIATE_TEST_SUITE_P(Zooms, ViewConversions,
                         ::testing::Values(ZoomRow{1, {0, 0}, {0, 0}}, ZoomRow{1, {-50, 30}, {0, 24}},
                                           ZoomRow{2, {-50, 30}, {0, 24}}));

TEST_F(LayoutViewsTest, InvalidatedRectangleAtZoomTwoIsJournaledAtTwiceItsSize) {
  DocBuilder builder;
  InterfacePtr<ILayoutControlData> view = FrontView();
  view->SetZoom(2);
  view->SetScrollOffset({10, 20});
  host_.GetJournal().Clear();
  view->InvalidateRect({20, 30, 70, 55});
  // Each edge is less the scroll, then doubled: left (20 - 10) * 2 = 20, top (30 - 20) * 2 = 20,
  // right (70 - 10) * 2 = 120, bottom (55 - 20) * 2 = 70.
  EXPECT_THAT(host_.GetJournal().Texts("view"), ElementsAre("invalidate (20, 20, 120, 70)"));
}

TEST_F(LayoutViewsTest, DocumentWithoutViewHasNoFrontViewAndInvalidationDoesNothing) {
  EXPECT_FALSE(FrontView());
  DocBuilder builder;
  // The document stays open and only its view count drops to zero, so this differs from the case
  // above, where there is no document.
  host_->GetDocuments().Find(builder.GetDataBase())->views = 0;
  EXPECT_FALSE(FrontView());
  host_.GetJournal().Clear();
  Utils()->InvalidateFrontView({0, 0, 10, 10});
  EXPECT_TRUE(host_.GetJournal().Texts("view").empty());
}

TEST_F(LayoutViewsTest, ViewHeldPastItsDocumentHasNoDocumentAnyMore) {
  DocBuilder builder;
  // This reference outlives the document, so the calls after the close reach a view whose document
  // is gone and must answer with null or invalid values.
  InterfacePtr<ILayoutControlData> view = FrontView();
  ASSERT_EQ(host_->GetDocuments().Close(builder.GetDocument()), kSuccess);
  EXPECT_TRUE(view->GetDocument().IsNull());
  EXPECT_EQ(view->GetSpread(), kInvalidUID);
  EXPECT_EQ(view->GetPage(), kInvalidUID);
  host_.GetJournal().Clear();
  view->InvalidateRect({0, 0, 1, 1});
  EXPECT_TRUE(host_.GetJournal().Texts("view").empty());
  EXPECT_FALSE(FrontView());
}

}  // namespace
