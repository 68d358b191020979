// The content refresh of a document hands every tagged frame, then per story its tagged runs, then
// the runs of its table cells, to the tag utilities' PlaceContentNode.

#include "commonZi/ContentManager/ZelDocContentUpdater.h"

#include "TaggedStoryTest.h"
#include "commonZi/KelPageItem.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/tables/TableIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace doc_content_updater_test
{

using tagged_runs_fake::TaggedRun;

constexpr hs::int32 kEi = tagged_runs_fake::kTaggedStoryEi;

class DocContentUpdaterTest : public tagged_runs_fake::TaggedStoryTest
{
protected:
    DocContentUpdaterTest() : TaggedStoryTest("aaaa--bbbb--") {}

    hs::UID AddTaggedFrame(hs::int32 type, hs::int32 id, hs::int32 node, double top)
    {
        const hs::UID frame = builder_.AddFrame(Spread(), {400, top, 450, top + 40});
        KelPageItem item(Ref(frame));
        item.SetTagObjectType(type);
        item.SetTagObjectId(id);
        item.SetTagIndex(node);
        return frame;
    }
    // The start and length of the cell's thread.
    std::pair<hs::int32, hs::int32> CellText(hs::UID table, const hs::GridAddress& cell) const
    {
        const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
        const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(table), hs::IID_ITABLECELLTHREADS);
        hs::int32 start = 0;
        hs::int32 length = 0;
        threads->GetCellTextRange(model->GetGridID(cell), &start, &length);
        return {start, length};
    }
    // Each PlaceContentNode as "node@target", in call order.
    std::vector<std::string> Placed() const
    {
        std::vector<std::string> placed;
        for (const RecordedCall& call : tagUtils_->Calls()) {
            if (call.name == "PlaceContentNode")
                placed.push_back(call.arguments[2] + "@" + call.arguments[3]);
        }
        return placed;
    }
    static std::string At(hs::UID uid) { return "uid:" + std::to_string(uid); }
};

// Every tagged run of every text cell is refreshed, in each table of the story, whatever object
// owns the cells' threads; a cell without text is skipped.
TEST_F(DocContentUpdaterTest, FramesComeFirstThenStoryRunsThenCellRunsWithEmptyCellsSkipped)
{
    const hs::UID first = AddTaggedFrame(6, kEi, 7, 0);
    AddTaggedFrame(6, 0, 9, 50);
    AddTaggedFrame(0, kEi, 9, 100);
    AddTaggedFrame(6, kEi, 0, 150);
    const hs::UID last = AddTaggedFrame(4, 12, 8, 200);
    const hs::UID table = text_.AddTable(story_, 12, 2, 2);
    text_.SetCellText(table, {0, 0}, "cell");
    text_.SetCellText(table, {0, 1}, "next");
    text_.SetCellText(table, {1, 1}, "last");
    const hs::UID other = text_.AddTable(story_, 6, 1, 1);
    text_.SetCellText(other, {0, 0}, "lone");
    std::vector<TaggedRun> runs = {{0, 4, 1}, {7, 11, 1}};
    const std::pair<hs::UID, hs::GridAddress> cells[] = {
        {table, {0, 0}}, {table, {0, 1}}, {table, {1, 1}}, {other, {0, 0}}};
    hs::int32 node = 3;
    for (const auto& [owner, cell] : cells) {
        const auto [cellStart, cellLength] = CellText(owner, cell);
        ASSERT_GE(cellLength, 4);
        runs.push_back({cellStart, cellStart + 4, node++});
    }
    TagRuns(runs);

    EXPECT_EQ(ZelDocContentUpdater(builder_.GetDocument()).Update(), 0);

    const std::string story = At(story_);
    EXPECT_EQ(Placed(), (std::vector<std::string>{"7@" + At(first), "8@" + At(last), "1@" + story, "1@" + story,
                                                  "3@" + story, "4@" + story, "5@" + story, "6@" + story}));
}

TEST_F(DocContentUpdaterTest, ADocumentWithoutTagsPlacesNothing)
{
    builder_.AddFrame(Spread(), {400, 0, 450, 40});
    text_.AddTable(story_, 12, 2, 2);

    EXPECT_EQ(ZelDocContentUpdater(builder_.GetDocument()).Update(), 0);

    EXPECT_TRUE(Placed().empty());
}

}  // namespace doc_content_updater_test
