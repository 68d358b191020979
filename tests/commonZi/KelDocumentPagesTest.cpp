// The document's pages as the system sees them: lookups by server page id and EI, putting the
// pages into the server's order (spreads rebuilt, refusals reported), and an EI's layout per page.

#include "commonZi/KelDocument.h"

#include "FakeModelUtils.h"
#include "KelTestBlobs.h"
#include "common/SCErrorTypes.h"
#include "common/VySoapException.h"
#include "commonZi/KelPage.h"
#include "commonZi/KelPageItem.h"
#include "commonZi/VyZiPageData.h"
#include "host/commands/ErrorUtils.h"
#include "host/documents/IPageStructure.h"
#include "host/journal/Faults.h"
#include "host/layout/LayoutIDs.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kel_document_pages_test
{

using Spreads = std::vector<std::vector<int>>;

// The members are built in declaration order: host_ first, then the builder with one page of 600
// by 800 points, then an empty wrapper. They are destroyed in reverse, so document_ is gone before
// the builder and the host are.
class KelDocumentPagesTest : public ::testing::Test
{
protected:
    // document_ starts empty and gets its document last, after the test blobs and the fake model
    // utils are installed, because the wrapper may need both from its first use.
    KelDocumentPagesTest()
    {
        InstallTestBlobs();
        InstallWorkspaceFake<FakeModelUtils>();
        document_ = KelDocument(builder_.GetDocument());
    }

    hs::UIDRef Ref(hs::UID uid) const { return hs::UIDRef(builder_.GetDataBase(), uid); }
    // Builds a new wrapper on every call, so the tests compare pages by GetUIDRef and not by
    // object. An index past the page list throws from at().
    KelPage PageAt(std::size_t index) const { return KelPage(Ref(builder_.GetPages().at(index))); }

    // One page per order value (the document's first page included), each on its own spread.
    void PagesWithOrders(const std::vector<int>& orders)
    {
        // Grows the document only up to the number of orders, and each added spread brings one
        // page. For {1, 2, 3} the loop runs twice, since the builder starts with one page.
        while (builder_.GetPages().size() < orders.size())
            builder_.AddSpread(1);
        for (std::size_t i = 0; i < orders.size(); ++i)
            PageAt(i).SetOrder(orders[i]);
    }

    // The spreads of the document, each as the order values of its pages.
    Spreads SpreadOrders() const
    {
        // Queries the structure afresh on each call, so a call after SortPages reads the rebuilt
        // spreads.
        const hs::InterfacePtr<hs::IPageStructure> structure(builder_.GetDocument(), hs::IID_IPAGESTRUCTURE);
        Spreads spreads;
        for (hs::int32 i = 0; i < structure->GetSpreadCount(); ++i) {
            spreads.emplace_back();
            for (const hs::UID page : structure->GetPagesOfSpread(i))
                spreads.back().push_back(KelPage(Ref(page)).GetOrder());
        }
        return spreads;
    }

    // A frame at the place relative to the page's top-left, with the EI.
    KelPageItem FrameOnPage(const KelPage& page, hs::UID spread, double left, double top, double width,
                            double height, int eiId, hs::UID layer = hs::kInvalidUID)
    {
        // The builder takes bounds in spread coordinates, so the page origin is added to both
        // corners. A left of 150 and a width of 300 become origin + 150 and origin + 450.
        const hs::PMPoint origin = page.GetPageOrigin();
        const hs::PMRect bounds{origin.X() + left, origin.Y() + top, origin.X() + left + width,
                                origin.Y() + top + height};
        KelPageItem frame(Ref(builder_.AddFrame(spread, bounds, 0, layer)));
        frame.SetEiId(eiId);
        return frame;
    }

    hs::TestHost host_;
    hs::DocBuilder builder_{{600, 800, false, 1}};
    KelDocument document_;
};

TEST_F(KelDocumentPagesTest, PagesFoundByServerPageIdAndByEi)
{
    PagesWithOrders({1, 2, 3});
    const std::vector<int> pageIds = {30, 40, 30};
    const std::vector<int> eiIds = {7, 0, 9};
    for (std::size_t i = 0; i < pageIds.size(); ++i) {
        PageAt(i).SetPageId(pageIds[i]);
        // The EI goes in through the page's own data. Page 0 belongs to EI 7, page 1 to none and
        // page 2 to EI 9.
        VyZiPageData(PageAt(i)).SetEiId(eiIds[i]);
    }
    // Of the three pages' EIs only 9 gets an entry in the document, with layout checked out and
    // content not. This is why GetCheckedOutPages below yields page 2 alone.
    document_.SetEiInfo(9, 0, 30, false, true);

    // The vector starts with one invalid page, so the three real pages make four and the last
    // document page lands at index 3.
    std::vector<KelPage> pages = {KelPage()};
    document_.GetPages(pages);
    ASSERT_EQ(pages.size(), 4u) << "appended";
    EXPECT_EQ(pages[3].GetUIDRef(), PageAt(2).GetUIDRef());

    // Starts on a valid page, so the failed lookup of 55 shows that a miss resets the wrapper and
    // does not keep the last hit.
    KelPage found(PageAt(1));
    document_.FindPageById(found, 30);
    EXPECT_EQ(found.GetUIDRef(), PageAt(0).GetUIDRef()) << "the first in page-list order";
    document_.FindPageById(found, 55);
    EXPECT_FALSE(found.IsValid());
    KelDocument::LocatePage locate(&document_);
    locate.Locate(found, 40);
    EXPECT_EQ(found.GetUIDRef(), PageAt(1).GetUIDRef());

    std::vector<KelPage> ofEis;
    // The ids are passed as 9, 7, 0, yet page 0 with EI 7 comes first: the result follows the page
    // list and not the order of the ids.
    document_.GetPagesOfEis({9, 7, 0}, ofEis);
    ASSERT_EQ(ofEis.size(), 3u) << "a page without EI counts for the id 0";
    EXPECT_EQ(ofEis[0].GetUIDRef(), PageAt(0).GetUIDRef());
    std::vector<KelPage> checkedOut;
    document_.GetCheckedOutPages(checkedOut);
    ASSERT_EQ(checkedOut.size(), 1u);
    EXPECT_EQ(checkedOut[0].GetUIDRef(), PageAt(2).GetUIDRef());
}

// One sorting case: the order values to set, and the spreads expected after the sort in the form
// SpreadOrders returns.
struct SortRow {
    const char* name;
    std::vector<int> orders;  // of the pages in their first order
    Spreads spreads;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const SortRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentSortTest : public KelDocumentPagesTest, public ::testing::WithParamInterface<SortRow>
{
};

TEST_P(KelDocumentSortTest, OddPagesEndASpreadEvenPagesStartOne)
{
    PagesWithOrders(GetParam().orders);
    const hs::InterfacePtr<hs::IPageStructure> structure(builder_.GetDocument(), hs::IID_IPAGESTRUCTURE);
    // Holds the spread UIDs from before the sort. None may turn up afterwards, so even pages
    // already in order must be moved to fresh spreads.
    std::set<hs::UID> before;
    for (hs::int32 i = 0; i < structure->GetSpreadCount(); ++i)
        before.insert(structure->GetSpreadUID(i));

    document_.SortPages();
    EXPECT_EQ(SpreadOrders(), GetParam().spreads);
    for (hs::int32 i = 0; i < structure->GetSpreadCount(); ++i) {
        EXPECT_EQ(before.count(structure->GetSpreadUID(i)), 0u) << "every spread is new, spread " << i;
    }
}

// Orders 4, 1, 5, 3, 2 are sorted first. Page 1 is odd and closes a spread alone, 2 opens one that
// 3 closes, and 4 and 5 pair up the same way. In the negative row -1 closes its spread, while 0
// and 2 are both even and each open a new one.
INSTANTIATE_TEST_SUITE_P(
    Orders, KelDocumentSortTest,
    ::testing::Values(SortRow{"OneToFive", {4, 1, 5, 3, 2}, {{1}, {2, 3}, {4, 5}}},
                      SortRow{"OddOnly", {3, 1}, {{1}, {3}}},
                      SortRow{"EqualOddOrders", {3, 3}, {{3}, {3}}},
                      SortRow{"AlreadyInOrder", {1, 2, 3}, {{1}, {2, 3}}},
                      SortRow{"NegativeOddEndsASpread", {-1, 0, 2}, {{-1}, {0}, {2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelDocumentPagesTest, ARefusedMoveThrowsFromSortPages)
{
    PagesWithOrders({2, 1});
    // The two rounds share one document. In the first the new spread is made and the move into it
    // refused; in the second the spread itself is refused. Both must end in the same exception.
    for (const hs::ClassID refused : {hs::kMovePageCmdBoss, hs::kNewSpreadCmdBoss}) {
        hs::Host::Get()->GetFaults().FailCommandClass(refused);
        try {
            document_.SortPages();
            ADD_FAILURE() << "no exception";
        } catch (const VySoapException& caught) {
            EXPECT_EQ(caught.GetCode(), ERR_ERROR_INTERNO);
            EXPECT_EQ(caught.GetMessage(), "Can't move page");
            EXPECT_NE(std::strstr(caught.GetThrowFunction(), "SortPages"), nullptr) << caught.GetThrowFunction();
        }
        // SortPages has to clear the host's global error code before it throws, or the refusal
        // would leak into the next round and into later commands.
        EXPECT_EQ(hs::ErrorUtils::PMGetGlobalErrorCode(), hs::kSuccess) << "no refusal left pending";
    }
    // The two old spreads keep their pages 2 and 1. The third comes from the first round, and its
    // page has order 0; the second round added nothing.
    EXPECT_EQ(SpreadOrders(), (Spreads{{2}, {1}, {0}})) << "nothing moved; the first new spread stays";
}

// Horizontal edge case: left and width are in points relative to the page, and the expected values
// are in hundredths of a percent of the page width.
struct EdgeRow {
    const char* name;
    double left;
    double width;
    int leftPercent;
    int widthPercent;
};

void PrintTo(const EdgeRow& row, std::ostream* out)
{
    *out << row.name;
}

class KelDocumentLayoutEdgeTest : public KelDocumentPagesTest, public ::testing::WithParamInterface<EdgeRow>
{
};

TEST_P(KelDocumentLayoutEdgeTest, EdgesInHundredthsOfAPercent)
{
    PageAt(0).SetPageId(20);
    // Top and height are the same in every row: 200 of 800 points is 25 percent, or 2500, and 400
    // of 800 is 5000.
    FrameOnPage(PageAt(0), builder_.GetSpreads().front(), GetParam().left, 200, GetParam().width, 400, 12);
    std::vector<KelDocument::EiLayout> layouts;
    ASSERT_TRUE(document_.GetEiLayouts(12, layouts));
    ASSERT_EQ(layouts.size(), 1u);
    EXPECT_EQ(layouts[0].eiId, 12);
    EXPECT_EQ(layouts[0].pageId, 20);
    EXPECT_EQ(layouts[0].left, GetParam().leftPercent);
    EXPECT_EQ(layouts[0].top, 2500);
    EXPECT_EQ(layouts[0].width, GetParam().widthPercent);
    EXPECT_EQ(layouts[0].height, 5000);
}

// On a page 600 points wide, 150 gives 2500 and 300 gives 5000. A left of -10 is -1.667 percent
// and must come out as -167, so values are rounded to the nearest and not cut off; a width of 310
// gives 5167. Edges left of the page stay negative and are not clamped to 0.
INSTANTIATE_TEST_SUITE_P(Edges, KelDocumentLayoutEdgeTest,
                         ::testing::Values(EdgeRow{"Inside", 150, 300, 2500, 5000},
                                           EdgeRow{"TwoPointsLeft", -2, 302, -33, 5033},
                                           EdgeRow{"TenPointsLeft", -10, 310, -167, 5167}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KelDocumentPagesTest, LayoutsPerPageSortedByStackingPosition)
{
    builder_.AddSpread(1);
    const std::vector<hs::UID> spreads = builder_.GetSpreads();
    // The page listed first gets the frames with the higher stacking position, so page-list order
    // would give 50 before 40 and the expected order can only come from sorting.
    PageAt(0).SetPageId(50);
    PageAt(1).SetPageId(40);
    // On the first page the EI's frames lie on the second layer, above another frame, and are
    // united; on the second page the EI's frame is the first item of the first layer.
    const hs::UID second = builder_.AddLayer("Second");
    FrameOnPage(PageAt(0), spreads[0], 0, 0, 10, 10, 0);
    const KelPageItem low = FrameOnPage(PageAt(0), spreads[0], 60, 80, 60, 80, 12, second);
    const KelPageItem high = FrameOnPage(PageAt(0), spreads[0], 300, 400, 120, 160, 12, second);
    const KelPageItem alone = FrameOnPage(PageAt(1), spreads[1], 0, 0, 600, 800, 12);
    int lowPosition = 0;
    int highPosition = 0;
    int other = 0;
    // Each call fills its out parameter, and the positions are read from the frames so that the
    // checks below do not depend on fixed numbers.
    ASSERT_TRUE(low.GetStackingPosition(lowPosition) && high.GetStackingPosition(highPosition) &&
                alone.GetStackingPosition(other));
    // Precondition for the planted record: its position other + 1 must lie strictly between the
    // two results, or the order checked below would not be determined.
    ASSERT_LT(other + 1, std::max(lowPosition, highPosition));

    // A record of EI 99 is already in the vector. GetEiLayouts appends two more and then sorts all
    // three by stacking position, which puts this one in the middle.
    std::vector<KelDocument::EiLayout> layouts = {{99, 1, 0, 0, 0, 0, other + 1}};
    ASSERT_TRUE(document_.GetEiLayouts(12, layouts));
    ASSERT_EQ(layouts.size(), 3u);
    EXPECT_EQ(layouts[0].pageId, 40);
    EXPECT_EQ(layouts[0].stackingPosition, other);
    EXPECT_EQ(layouts[1].eiId, 99) << "the records held before are sorted too";
    EXPECT_EQ(layouts[2].pageId, 50);
    // A united record carries the position of its highest frame.
    EXPECT_EQ(layouts[2].stackingPosition, std::max(lowPosition, highPosition));
    // The union runs from (60, 80) to (420, 560), so it is 360 by 480 points. On a page of 600 by
    // 800 that gives 1000, 1000, 6000, 6000.
    EXPECT_EQ((std::vector<int>{layouts[2].left, layouts[2].top, layouts[2].width, layouts[2].height}),
              (std::vector<int>{1000, 1000, 6000, 6000}))
        << "the union of both frames";
}

// Two EIs laid over each other on one layer of one page: the one in front has the higher
// stacking position, so the server can tell which covers which.
TEST_F(KelDocumentPagesTest, EisOverlappingOnOneLayerKeepTheirStackingOrder)
{
    PageAt(0).SetPageId(50);
    const hs::UID spread = builder_.GetSpreads().front();
    // The three frames take positions 3, 4 and 5. EI 12 has the lowest and the highest, with EI 13
    // between them, so taking the first frame's position would put EI 12 behind.
    FrameOnPage(PageAt(0), spread, 0, 0, 300, 400, 12);
    FrameOnPage(PageAt(0), spread, 150, 200, 300, 400, 13);
    FrameOnPage(PageAt(0), spread, 0, 400, 300, 400, 12);
    // Flattens a record into a vector, so one comparison covers all the fields and a failure
    // prints them together.
    const auto fields = [](const KelDocument::EiLayout& layout) {
        return std::vector<int>{layout.eiId, layout.pageId, layout.left, layout.top, layout.width, layout.height,
                                layout.stackingPosition};
    };
    // The spread counts 1, its first layer 2, then the frames in the order they were made.
    std::vector<KelDocument::EiLayout> layouts;
    ASSERT_TRUE(document_.GetEiLayouts(13, layouts));
    // The second call adds to the records of the first. EI 12 covers (0, 0) to (300, 800), which
    // is half the page width and its full height.
    ASSERT_TRUE(document_.GetEiLayouts(12, layouts));
    ASSERT_EQ(layouts.size(), 2u);
    EXPECT_EQ(fields(layouts[0]), (std::vector<int>{13, 50, 2500, 2500, 5000, 5000, 4}));
    EXPECT_EQ(fields(layouts[1]), (std::vector<int>{12, 50, 0, 0, 5000, 10000, 5}))
        << "the EI's highest frame lies above the other EI";
}

TEST_F(KelDocumentPagesTest, NoLayoutsForPageEisOrWithoutFramesOnPages)
{
    PageAt(0).SetPageId(20);
    FrameOnPage(PageAt(0), builder_.GetSpreads().front(), 0, 0, 100, 100, 12);
    document_.SetEiInfo(12, 0, 20, true, true);
    // Planted with position 9 before 1, so the vector shows whether a call sorted it.
    std::vector<KelDocument::EiLayout> layouts = {{5, 6, 0, 0, 0, 0, 9}, {5, 7, 0, 0, 0, 0, 1}};
    // For types 1 and 2 the call returns before it collects or sorts, although EI 12 does have a
    // frame on the page.
    for (const int type : {1, 2}) {
        document_.SetEiType(12, type);
        EXPECT_FALSE(document_.GetEiLayouts(12, layouts)) << type;
        EXPECT_EQ(layouts.size(), 2u);
        EXPECT_EQ(layouts[0].stackingPosition, 9) << "untouched, not sorted";
    }
    document_.SetEiType(12, 3);
    EXPECT_FALSE(document_.GetEiLayouts(13, layouts)) << "no frames";
    // The frame spans -300 to -200 points from the page's left edge, so it touches no page. The
    // call returns false but still sorts, which brings the record with position 1 to the front.
    FrameOnPage(PageAt(0), builder_.GetSpreads().front(), -300, 0, 100, 100, 14);
    EXPECT_FALSE(document_.GetEiLayouts(14, layouts)) << "a frame on no page";
    EXPECT_EQ(layouts[0].stackingPosition, 1) << "sorted nonetheless";
}

} // namespace kel_document_pages_test
