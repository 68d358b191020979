/*
 * Builds small documents with DocBuilder and checks what ZiPageItem answers about their items:
 * kind, children, enclosing groups, stacking position, page and bounds. Most tests add frames to
 * the first spread, wrap each UID with the builder's database and compare the UIDs that come back.
 * The fixture keeps the host and the document for one test. The bounds test builds its own host
 * and document, because it needs a spread of two pages.
 */
#include "commonZi/ZiPageItem.h"

#include "commonZi/ZiPage.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Reduces the wrappers to their UIDs in list order, so that one comparison checks both the members
// and their order. The database is dropped, which is enough while a test works in one document.
std::vector<hs::UID> ChildUIDs(const std::vector<ZiPageItem>& items)
{
    std::vector<hs::UID> uids;
    for (const ZiPageItem& item : items)
        uids.push_back(item.GetUIDRef().GetUID());
    return uids;
}

class ZiPageItemTest : public ::testing::Test
{
protected:
    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    hs::UID Spread() const { return builder_.GetSpreads().front(); }
    // The default bounds are the same for each call, so such frames lie exactly on top of each
    // other and differ in identity and stacking order alone.
    hs::UID Frame(const hs::PMRect& bounds = {0, 0, 50, 50}) { return builder_.AddFrame(Spread(), bounds); }

    // Members are built in this order and destroyed in reverse, so the host exists before the
    // builder makes its document and outlives it.
    hs::TestHost host_;
    hs::DocBuilder builder_;
};

TEST_F(ZiPageItemTest, EmptyWrapperAnswersNeutralValues)
{
    ZiPageItem item;
    EXPECT_FALSE(item.IsValid());
    EXPECT_TRUE(item.GetFirstChildRef().IsNull());
    std::vector<ZiPageItem> children;
    item.GetChildren(children, true);
    EXPECT_TRUE(children.empty());
    // No group object is handed in here: the false result has to come back without one to fill.
    EXPECT_FALSE(item.GetParentGroup(nullptr, false));
    EXPECT_FALSE(item.IsGroup());
    EXPECT_FALSE(item.IsGraphicFrame());
    EXPECT_FALSE(item.IsTextFrame());
    EXPECT_FALSE(item.IsExcludedKind());
    EXPECT_EQ(item.GetPageUID(), hs::kInvalidUID);
    ZiPage page;
    EXPECT_FALSE(item.GetPage(page));
    // Starts at a value that is not a default, so the check below shows that a failed call leaves
    // the caller's variable as it was.
    int position = 7;
    EXPECT_FALSE(item.GetStackingPosition(position));
    EXPECT_EQ(position, 7);
    EXPECT_TRUE(item.GetDocumentUIDRef().IsNull());
}

// The error text belongs to the wrapper and not to the item. Copy construction starts with an
// empty text, while assignment keeps the text the target already had.
TEST_F(ZiPageItemTest, CopyReferencesTheSameItemWithAnEmptyErrorText)
{
    ZiPageItem item(Ref(Frame()));
    item.SetLastError(L"relink failed");
    ZiPageItem copy(item);
    EXPECT_TRUE(copy.IsSame(item));
    EXPECT_EQ(copy.GetLastError(false), L"");
    ZiPageItem assigned;
    assigned.SetLastError(L"old");
    assigned = item;
    EXPECT_TRUE(assigned.IsSame(item));
    EXPECT_EQ(assigned.GetLastError(false), L"old") << "assignment copies the reference only";

    // Passing true returns the text and clears it, so the second read finds nothing. Passing false
    // just reads. The first read also shows that copying and assigning left the source's text
    // alone.
    EXPECT_EQ(item.GetLastError(true), L"relink failed");
    EXPECT_EQ(item.GetLastError(false), L"");
    EXPECT_EQ(item.GetDocumentUIDRef(), builder_.GetDocument());
}

TEST_F(ZiPageItemTest, ChildrenOfNestedGroupsAndTheirEnclosingGroups)
{
    const hs::UID a = Frame();
    const hs::UID b = Frame();
    const hs::UID c = Frame();
    // Builds outer = {inner = {a, b}, c}, so a has two enclosing groups and c has one.
    const hs::UID inner = builder_.AddGroup({a, b});
    const hs::UID outer = builder_.AddGroup({inner, c});

    // With expansion a group is replaced by its members at its own place and is not listed itself:
    // inner becomes a, b. Without it the list stops at the direct children, inner and c.
    std::vector<ZiPageItem> expanded;
    ZiPageItem(Ref(outer)).GetChildren(expanded, true);
    EXPECT_EQ(ChildUIDs(expanded), (std::vector<hs::UID>{a, b, c}));
    std::vector<ZiPageItem> direct;
    ZiPageItem(Ref(outer)).GetChildren(direct, false);
    EXPECT_EQ(ChildUIDs(direct), (std::vector<hs::UID>{inner, c}));
    EXPECT_EQ(ZiPageItem(Ref(outer)).GetFirstChildRef().GetUID(), inner);

    // False stops at the nearest group, so a gives inner; true climbs on to the outermost one, so
    // a gives outer. The same wrapper is filled again by the second call.
    ZiPageItem group;
    ASSERT_TRUE(ZiPageItem(Ref(a)).GetParentGroup(&group, false));
    EXPECT_EQ(group.GetUIDRef().GetUID(), inner);
    ASSERT_TRUE(ZiPageItem(Ref(a)).GetParentGroup(&group, true));
    EXPECT_EQ(group.GetUIDRef().GetUID(), outer);
    EXPECT_TRUE(ZiPageItem(Ref(outer)).IsGroup());
    // The outermost group hangs below a spread layer, which does not count as an enclosing group.
    EXPECT_FALSE(ZiPageItem(Ref(outer)).GetParentGroup(nullptr, false));
}

TEST_F(ZiPageItemTest, StackingPositionCountsTheSpreadTreeInPreOrder)
{
    // The spread's tree: the first layer's normal part holds first, second, a group of two and
    // last; a second layer, added later, holds its own frame. Every item has a place of its own:
    // later siblings, and what lies below them, count higher.
    const hs::UID spreadLayer = builder_.GetSpreadLayer(Spread());
    const hs::UID first = Frame();
    const hs::UID second = Frame();
    const hs::UID member1 = Frame();
    const hs::UID member2 = Frame();
    const hs::UID group = builder_.AddGroup({member1, member2});
    // Made after the grouping, so that it follows the group among the layer's children. The order
    // of these calls fixes the positions expected below.
    const hs::UID last = Frame();
    const hs::UID layer = builder_.AddLayer("Second");
    const hs::UID secondLayer = builder_.GetSpreadLayer(Spread(), layer);
    const hs::UID onSecondLayer = builder_.AddFrame(Spread(), {0, 0, 50, 50}, 0, layer);
    struct Row
    {
        hs::UID item;
        int position;
    };
    // Counting starts at 1 with the spread itself. A parent comes before its children: the group
    // is 5, its members are 6 and 7, and so last is 8 and not 6.
    for (const Row& row : {Row{Spread(), 1}, Row{spreadLayer, 2}, Row{first, 3}, Row{second, 4}, Row{group, 5},
                           Row{member1, 6}, Row{member2, 7}, Row{last, 8}, Row{secondLayer, 9},
                           Row{onSecondLayer, 10}})
    {
        int position = 0;
        ASSERT_TRUE(ZiPageItem(Ref(row.item)).GetStackingPosition(position)) << row.item;
        EXPECT_EQ(position, row.position) << row.item;
    }
}

TEST_F(ZiPageItemTest, PageOfAnItemAndTheFirstThreadFrameOfAnImageFrame)
{
    const hs::UID onPage = Frame({10, 10, 60, 60});
    // Lies wholly left of the page, from x = -400 to -350, so there is no page to report.
    const hs::UID onPasteboard = Frame({-400, 10, -350, 60});
    ZiPage page;
    ASSERT_TRUE(ZiPageItem(Ref(onPage)).GetPage(page));
    EXPECT_EQ(page.GetUIDRef().GetUID(), builder_.GetPages().front());
    EXPECT_EQ(ZiPageItem(Ref(onPasteboard)).GetPageUID(), hs::kInvalidUID);
    EXPECT_FALSE(ZiPageItem(Ref(onPage)).IsOnMasterPage());

    ZiPageItem frame(Ref(onPage));
    EXPECT_TRUE(frame.IsGraphicFrame());
    EXPECT_FALSE(frame.IsTextFrame());
    // A frame without a text thread counts as its own first thread frame, yet the list of thread
    // frames below stays empty. A valid first frame is therefore no sign that a thread exists.
    EXPECT_TRUE(frame.GetFirstThreadFrame().IsSame(frame));
    hs::UIDList threads(builder_.GetDataBase());
    frame.GetThreadFrames(threads);
    EXPECT_EQ(threads.Length(), 0);

    const hs::UID masterFrame =
        builder_.AddFrame(builder_.GetMasterSpreads().front(), {10, 10, 60, 60});
    EXPECT_TRUE(ZiPageItem(Ref(masterFrame)).IsOnMasterPage());
    // The bounds are those of the frame on the document page, but a frame on a master spread gets
    // no page UID.
    EXPECT_EQ(ZiPageItem(Ref(masterFrame)).GetPageUID(), hs::kInvalidUID);
}

TEST(ZiPageItemBounds, RelativeToTheRightPageOrInSpreadCoordinatesOnThePasteboard)
{
    hs::TestHost host;
    hs::DocBuilder builder({600, 800, true, 1});
    const hs::UID spread = builder.AddSpread(2);
    const std::vector<hs::UID> pages = builder.GetPagesOf(spread);
    ASSERT_EQ(pages.size(), 2u);
    // Index 1 is the right page of the added spread; its origin is read and not assumed, so the
    // test does not depend on where the spread puts its zero point.
    const ZiPage right(hs::UIDRef(builder.GetDataBase(), pages[1]));
    const hs::PMPoint origin = right.GetPageOrigin();
    const hs::UID onRight = builder.AddFrame(spread, {origin.x + 10, origin.y + 20, origin.x + 110, origin.y + 70});
    const hs::UID away = builder.AddFrame(spread, {origin.x + 2000, 0, origin.x + 2050, 40});

    struct Row
    {
        hs::UID item;
        double left, top, width, height;
    };
    // The page origin is subtracted for the item on the page: origin.x + 10 gives 10 and origin.y
    // + 20 gives 20. The other item starts 2000 to the right of a page 600 wide, so it keeps its
    // spread coordinates.
    for (const Row& row : {Row{onRight, 10, 20, 100, 50}, Row{away, origin.x + 2000, 0, 50, 40}})
    {
        // None of the expected values is -1, so an output that was not written shows up as a
        // failure.
        double l = -1, t = -1, w = -1, h = -1;
        ASSERT_TRUE(ZiPageItem(hs::UIDRef(builder.GetDataBase(), row.item)).GetBounds(l, t, w, h));
        EXPECT_DOUBLE_EQ(l, row.left);
        EXPECT_DOUBLE_EQ(t, row.top);
        EXPECT_DOUBLE_EQ(w, row.width);
        EXPECT_DOUBLE_EQ(h, row.height);
    }
    double l = -1, t = -1, w = -1, h = -1;
    EXPECT_FALSE(ZiPageItem().GetBounds(l, t, w, h));
}

}  // namespace
