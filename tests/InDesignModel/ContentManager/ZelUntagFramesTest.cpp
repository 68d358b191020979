// Untagging frames with the model's tag utilities: the text frame's whole story, table cells
// included, loses its content tags.

#include "commonZi/ContentManager/ZelEiFrameUtils.h"

#include "TagTextFixture.h"
#include "host/tables/GridAddress.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"

#include <gtest/gtest.h>

namespace
{

class UntagFramesTest : public TagTextFixture
{
protected:
    // Tags the cell's text short of its final character, which no edit reaches.
    void TagCell(hs::UID story, hs::UID table, const hs::GridAddress& cell, const std::wstring& name, hs::int32 node)
    {
        const hs::UIDRef ref = Ref(table);
        hs::int32 start = -1, length = 0;
        hs::InterfacePtr<hs::ITableCellThreads>(ref, hs::IID_ITABLECELLTHREADS)
            ->GetCellTextRange(hs::InterfacePtr<hs::ITableModel>(ref, hs::IID_ITABLEMODEL)->GetGridID(cell), &start,
                               &length);
        TagRange(story, start, length - 1, name, node);
    }
};

TEST_F(UntagFramesTest, LeavesNoTagInTheStoryOrItsCells)
{
    const hs::UID story = Text().AddStory("Head text ");
    const hs::UID frame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 200, 200}, story);
    // The first cell stays empty: the cells after it are still reached.
    const hs::UID table = Text().AddTable(story, 10, 1, 2);
    Text().SetCellText(table, {0, 1}, "cell");
    TagRange(story, 0, 4, L"Head", 2);
    TagCell(story, table, {0, 1}, L"Cell", 3);
    ASSERT_NE(TagLetters(story).find('C'), std::string::npos);
    const hs::UID other = Text().AddStory("Other");
    TagRange(other, 0, 4, L"Other", 4);

    UntagFrames({KelPageItem(Ref(frame))});
    EXPECT_EQ(TagLetters(story).find_first_not_of('.'), std::string::npos) << TagLetters(story);
    EXPECT_EQ(TagLetters(other).substr(0, 4), "OOOO") << "another story keeps its tags";
}

}  // namespace
