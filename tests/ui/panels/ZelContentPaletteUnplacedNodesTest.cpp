// The content palette's search for content nodes that no box or text shows: the listed EIs'
// contents walked depth first, a question for each unmet text or image node, and a stop on No.

#include "ui/panels/ZelContentPalette.h"

#include "ContentViewFixture.h"
#include "commonZi/ContentManager/ZelDocContentUpdater.h"
#include "testing/ui/ScriptedModalService.h"
#include "ui/browser/list/VyItemsList.h"
#include "ui/panels/ContentView.h"
#include "ui/panels/ZelContentMainComp.h"

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

// EI 5: structure 1 > text 2 > image 3, geometry 4, text "12a"; EI 8: text 30. EI 9 has no content.
const char* const kUnplacedEi5 = "<C nodeid=\"1\" nodeType=\"structure\"><T nodeid=\"2\" nodeType=\"text\">"
                                 "<I nodeid=\"3\" nodeType=\"image\"/></T><G nodeid=\"4\" nodeType=\"geometry\"/>"
                                 "<T nodeid=\"12a\" nodeType=\"text\"/></C>";
// Both contents have a node 1: node ids are unique within one content only, which is why the
// search reports pairs of EI and node.
const char* const kUnplacedEi8 = "<C nodeid=\"1\" nodeType=\"structure\"><T nodeid=\"30\" nodeType=\"text\"/></C>";

class ZelContentPaletteUnplacedNodesTest : public ContentViewFixture
{
protected:
    void SetUp() override
    {
        ContentViewFixture::SetUp();
        const std::string schema = ReadContentViewData("content-view.xsd");
        manager_->Serve(kEiKind, 5, kUnplacedEi5, schema, L"Article");
        manager_->Serve(kEiKind, 8, kUnplacedEi8, schema, L"Article");
        palette_ = std::make_unique<ZelContentPalette>();
        // The list order is the search order. EI 9 stands between the two with content, so a
        // search that ended at an item without content would never reach EI 8. In `eis_`, index 0
        // is EI 5 and index 2 is EI 8.
        for (int id : {5, 9, 8})
            eis_.push_back(MakeItem(kEiKind, id, 1, 1));
        VyItemsList* list = palette_->GetContentComp().GetItemsView().GetOrCreateTab(kEiKind, 0, "EI", 0);
        ASSERT_NE(list, nullptr);
        for (ZelItemRef& ei : eis_)
            list->AddItem(ei.Get());
    }

    void TearDown() override
    {
        // The palette is released before the base fixture takes down what the palette uses.
        palette_.reset();
        ContentViewFixture::TearDown();
    }

    // Runs the search with the met (EI, node) pairs; records the pairs asked about.
    bool Find(const std::set<std::pair<int, int>>& met)
    {
        return palette_->FindUnplacedNodes([&](int eiId, int nodeId) {
            // Recorded before the answer is known, so `asked_` also holds the nodes that are met.
            // The questions put to the user are counted by modal_.Requests() instead.
            asked_.emplace_back(eiId, nodeId);
            return met.count({eiId, nodeId}) != 0;
        });
    }

    std::vector<ZelItemRef> eis_;
    std::unique_ptr<ZelContentPalette> palette_;
    ScriptedModalService modal_;
    // Grows over several calls of Find; a test that runs the search twice clears it in between.
    std::vector<std::pair<int, int>> asked_;
};

TEST_F(ZelContentPaletteUnplacedNodesTest, EveryUnmetTextOrImageNodeIsAskedAboutInDepthFirstOrder)
{
    for (int i = 0; i < 4; ++i)
        modal_.Answer(1); // Yes
    // False means that the search ran to its end, even though all four nodes were unmet; true
    // would mean that a No stopped it.
    EXPECT_FALSE(Find({}));
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {5, 0}, {8, 30}}))
        << "geometry and structure nodes are not asked; a node id that is no number counts as 0";
    ASSERT_EQ(modal_.Requests().size(), 4u);
    EXPECT_EQ(modal_.Requests()[0].title, "Zel");
    EXPECT_EQ(modal_.Requests()[0].message, "This node has no box or text.\nDo you want to continue?");
    EXPECT_EQ(modal_.Requests()[0].iconKind, 2);
    EXPECT_EQ(palette_->GetSelectedItem(), eis_[2].Get()) << "the EI of the last node asked about is selected";

    // EI 5 was shown during the search too, but selecting EI 8 replaced it in the view, so only
    // one reference is left.
    EXPECT_EQ(manager_->Served(kEiKind, 5)->GetRefCount(), 1) << "released after its walk";
    EXPECT_EQ(manager_->Served(kEiKind, 8)->GetRefCount(), 2) << "released after its walk; the view shows it";
}

TEST_F(ZelContentPaletteUnplacedNodesTest, NoStopsTheWholeSearchAndMetNodesAreNotAsked)
{
    modal_.Answer(1); // Yes for (5, 3)
    modal_.Answer(2); // No for (5, 0)
    // Node 2 is met and raises no question, so the first answer goes to node 3 and the second to
    // the node with id "12a". The No there also keeps EI 8 from being looked at.
    EXPECT_TRUE(Find({{5, 2}}));
    EXPECT_EQ(asked_, (std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {5, 0}}));
    EXPECT_EQ(modal_.Requests().size(), 2u);
    EXPECT_EQ(palette_->GetSelectedItem(), eis_[0].Get());
    EXPECT_EQ(palette_->GetContentComp().GetContentView().GetItem(), eis_[0].Get());

    asked_.clear();
    EXPECT_FALSE(Find({{5, 2}, {5, 3}, {5, 0}, {8, 30}}));
    EXPECT_EQ(asked_.size(), 4u);
    // Still the two requests of the first search, since the modal service keeps them over both
    // runs.
    EXPECT_EQ(modal_.Requests().size(), 2u) << "nothing asked";
}

TEST_F(ZelContentPaletteUnplacedNodesTest, AVerificationsTagMapNamesTheMetNodes)
{
    // A null document reference will do, as the tags are added by hand. The pair (5, 0) covers the
    // node "12a", whose id counts as 0.
    ZelDocContentUpdater verification{hs::UIDRef()};
    for (const auto& [ei, node] : std::vector<std::pair<int, int>>{{5, 2}, {5, 3}, {5, 0}})
        verification.AddTag(ei, node);
    // One answer is enough: the tags cover the three nodes of EI 5, which leaves (8, 30).
    modal_.Answer(2); // No for (8, 30)
    EXPECT_TRUE(palette_->FindUnplacedNodes(verification));
    ASSERT_EQ(modal_.Requests().size(), 1u) << "only the node no tag met";
    EXPECT_EQ(palette_->GetSelectedItem(), eis_[2].Get());
}

} // namespace
