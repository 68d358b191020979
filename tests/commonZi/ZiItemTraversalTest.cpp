/*
 * Checks the collectors that list page items from a hierarchy, a story or a text range, and the
 * functions that walk up to frames, groups and stories. One document nests groups, anchored text
 * frames, inlines and table cells, and keeps a short name for each item; collected UIDs are turned
 * back into these names, so that content and order are compared as text. Flag combinations run as
 * table rows over one shared document, each into a new list. A separate small document holds the
 * case in which a story contains its own frame.
 */
#include "commonZi/ZiItemTraversal.h"

#include "commonZi/ZiPageItem.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/layout/IHierarchy.h"
#include "host/objects/InterfacePtr.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/testing/DocBuilder.h"
#include "host/testing/TestHost.h"
#include "host/testing/TextBuilder.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/layout/LayoutIDs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{

// Shared by nearly all items, so the expected orders follow from structure and not from position.
const hs::PMRect kBox{0, 0, 50, 50};

// Anchors the page item in the story at the index through the host's anchor command.
void AnchorItem(hs::IDataBase* db, hs::UID item, hs::UID story, hs::int32 index)
{
    hs::InterfacePtr<hs::ICommand> anchor(hs::CmdUtils::CreateCommand(hs::kAnchorCmdBoss));
    // The command's data names the item to anchor, while its item list names the story that
    // receives it.
    hs::InterfacePtr<hs::IUIDData>(anchor, hs::IID_IUIDDATA)->Set(hs::UIDRef(db, item));
    // Start and end are equal, which makes the range a position in the text and not a stretch of
    // it.
    hs::InterfacePtr<hs::IRangeData>(anchor, hs::IID_ISOURCERANGEDATA)->Set(index, index);
    anchor->SetItemList(hs::UIDList(hs::UIDRef(db, story)));
    // In a helper, a failing ASSERT leaves only the helper; the caller carries on.
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(anchor), hs::kSuccess);
}

// A spread holding a group of two frames (A, B), a group (Outer) of a group (Inner: C, D) and a
// frame E, a frame P on the pasteboard, and a text frame T1 whose story S1 anchors the text frame
// T2, whose story S2 anchors the frame F3. S1 also holds a 2 x 2 table: a graphic cell with the
// frame G, a text cell anchoring the frame FC and a text cell holding a nested 1 x 1 table whose
// graphic cell holds NG. A second text frame T1b continues S1's thread, so S1's frames are reached
// twice.
class TraversalDocument {
public:
    TraversalDocument()
        : text_(builder_)
    {
        const hs::UID spread = builder_.GetSpreads().front();
        for (const char* name : {"A", "B", "C", "D", "E"})
            uid_[name] = builder_.AddFrame(spread, kBox);
        uid_["P"] = builder_.AddFrame(spread, {-400, 0, -350, 50});
        // Groups are built from the inside out, since AddGroup takes UIDs of existing items: Inner
        // has to exist before Outer can hold it.
        uid_["G1"] = builder_.AddGroup({uid_["A"], uid_["B"]});
        uid_["Inner"] = builder_.AddGroup({uid_["C"], uid_["D"]});
        uid_["Outer"] = builder_.AddGroup({uid_["Inner"], uid_["E"]});

        uid_["S1"] = text_.AddStory("Outer text with a table: ");
        uid_["T1"] = text_.AddTextFrame(spread, kBox, uid_["S1"]);
        uid_["S2"] = text_.AddStory("Middle");
        uid_["T2"] = text_.AddTextFrame(spread, kBox, uid_["S2"]);
        // The anchor goes to index 1 and the table below to index 24, so T2 is met before the
        // frames in the cells.
        AnchorItem(Db(), uid_["T2"], uid_["S1"], 1);
        uid_["I3"] = text_.AddInline(uid_["S2"], 1, kBox);
        // AddInline returns the inline, and the frame that the collectors list is its child.
        uid_["F3"] = Children(uid_["I3"]).front();

        const hs::UID table = text_.AddTable(uid_["S1"], 24, 2, 2);
        uid_["G"] = text_.AddGraphicCell(table, {0, 0}, kBox);
        // Cell text is part of S1's own text, so an inline or a nested table is placed by a story
        // index. CellStart is asked anew before each insertion because added text can shift the
        // cells behind it.
        text_.AddInline(uid_["S1"], CellStart(table, {0, 1}), kBox);
        const hs::UID nested = text_.AddTable(uid_["S1"], CellStart(table, {1, 0}), 1, 1);
        uid_["NG"] = text_.AddGraphicCell(nested, {0, 0}, kBox);
        // The inline anchored in the text cell: the only inline of S1 beside T2's.
        for (hs::UID inlineItem : OwnedInlines(uid_["S1"]))
            if (Children(inlineItem).front() != uid_["T2"])
                uid_["FC"] = Children(inlineItem).front();

        // Added last, so it is listed last in the spread. S1's frames have been collected through
        // T1 by then and must not appear again after T1b.
        uid_["T1b"] = text_.AddTextFrame(spread, kBox, uid_["S1"]);
    }

    hs::IDataBase* Db() const { return builder_.GetDataBase(); }
    // at() throws for a name that was never stored, so a typing error in a test does not pass as
    // an empty UID.
    hs::UID operator[](const std::string& name) const { return uid_.at(name); }
    hs::UIDRef Ref(const std::string& name) const { return hs::UIDRef(Db(), uid_.at(name)); }
    hs::UIDRef SpreadRef() const { return hs::UIDRef(Db(), builder_.GetSpreads().front()); }

    // The names of the listed UIDs, in list order ("?" for a UID without a name).
    std::vector<std::string> Names(const hs::UIDList& list) const
    {
        std::vector<std::string> names;
        for (hs::UID uid : list.GetUIDs()) {
            // An item without a name stays visible as "?" in the comparison and is not silently
            // dropped.
            std::string found = "?";
            for (const auto& [name, value] : uid_)
                if (value == uid)
                    found = name;
            names.push_back(found);
        }
        return names;
    }

    std::vector<hs::UID> Children(hs::UID item) const
    {
        return hs::InterfacePtr<hs::IHierarchy>(hs::UIDRef(Db(), item), hs::IID_IHIERARCHY)->GetChildren();
    }

private:
    // Goes from the row and column to the grid ID and from there to the cell's range in the story.
    // The end is not needed, hence the null pointer, and the result stays -1 if no start is
    // written.
    hs::int32 CellStart(hs::UID table, const hs::GridAddress& cell) const
    {
        const hs::UIDRef ref(Db(), table);
        hs::int32 start = -1;
        hs::InterfacePtr<hs::ITableCellThreads>(ref, hs::IID_ITABLECELLTHREADS)
            ->GetCellTextRange(hs::InterfacePtr<hs::ITableModel>(ref, hs::IID_ITABLEMODEL)->GetGridID(cell), &start, nullptr);
        return start;
    }

    std::vector<hs::UID> OwnedInlines(hs::UID story) const
    {
        hs::InterfacePtr<hs::ITextModel> model(hs::UIDRef(Db(), story), hs::IID_ITEXTMODEL);
        hs::InterfacePtr<hs::ITextUtils> utils(hs::UtilsBoss::QueryUtils<hs::ITextUtils>());
        std::vector<hs::UID> inlines;
        // The range covers the whole text including the table cells, which is how the inline
        // inside a cell is found. Owned items of other classes are skipped.
        for (const auto& owned : utils->CollectOwnedItems(model.get(), 0, model->TotalLength()))
            if (owned.itemClass == hs::kInlineBoss)
                inlines.push_back(owned.uid);
        return inlines;
    }

    // Members are constructed in the order of declaration: the host before the builder that works
    // in it, and the builder before the text builder that is constructed from it. Destruction runs
    // the other way round.
    hs::TestHost host_;
    hs::DocBuilder builder_;
    hs::TextBuilder text_;
    std::map<std::string, hs::UID> uid_;
};

using Strings = std::vector<std::string>;

// Collects from the spread with the flags (expand-groups, include-story-frames, include-groups,
// include-cell-frames).
std::function<void(const TraversalDocument&, hs::UIDList&)> FromSpread(int expand, int stories, int groups, int cells)
{
    // Captures the flags by value, as the returned function is called after this one has ended.
    return [=](const TraversalDocument& doc, hs::UIDList& list) {
        hs::InterfacePtr<hs::IHierarchy> spread(doc.SpreadRef(), hs::IID_IHIERARCHY);
        CollectHierarchyItems(spread.get(), list, expand, stories, groups, cells);
    };
}

// Starts at S1, so the frames T1 and T1b that show the story are not in the result, only what its
// text holds.
std::function<void(const TraversalDocument&, hs::UIDList&)> FromStory(int expand, int anchored, int groups, int cells)
{
    return [=](const TraversalDocument& doc, hs::UIDList& list) {
        CollectStoryFrames(doc.Ref("S1"), list, expand, anchored, groups, cells);
    };
}

TEST(ZiItemTraversalTest, CollectorsListEachFrameOnceInHierarchyAndTextOrder)
{
    // Traced for the first row: the groups give way to their frames A to E, then comes P. T1 is
    // followed by what S1 anchors, namely T2, then F3 from T2's own story, then FC from the text
    // cell. T1b closes the list and adds nothing more.
    const struct {
        const char* what;
        std::function<void(const TraversalDocument&, hs::UIDList&)> collect;
        Strings expected;
    } rows[] = {
        {"groups expanded, story frames", FromSpread(1, 1, 0, 0), {"A", "B", "C", "D", "E", "P", "T1", "T2", "F3", "FC", "T1b"}},
        {"with cell frames", FromSpread(1, 1, 0, 1), {"A", "B", "C", "D", "E", "P", "T1", "T2", "F3", "G", "FC", "NG", "T1b"}},
        {"groups listed and expanded",
         FromSpread(1, 1, 1, 1),
         {"G1", "A", "B", "Outer", "Inner", "C", "D", "E", "P", "T1", "T2", "F3", "G", "FC", "NG", "T1b"}},
        {"groups listed, not expanded", FromSpread(0, 1, 1, 0), {"G1", "Outer", "P", "T1", "T2", "F3", "FC", "T1b"}},
        {"groups neither listed nor expanded", FromSpread(0, 1, 0, 0), {"P", "T1", "T2", "F3", "FC", "T1b"}},
        {"no story frames", FromSpread(1, 0, 0, 1), {"A", "B", "C", "D", "E", "P", "T1", "T1b"}},
        {"story frames only when the flag is exactly 1", FromSpread(1, 2, 0, 1), {"A", "B", "C", "D", "E", "P", "T1", "T1b"}},
        {"the outer story reaches every depth", FromStory(0, 1, 0, 1), {"T2", "F3", "G", "FC", "NG"}},
        {"the outer story without cell frames", FromStory(0, 1, 0, 0), {"T2", "F3", "FC"}},
        // An inline is no frame itself: its frame comes from the walk below it, whose story frames
        // need the flag to be exactly 1.
        {"anchored frames not asked for", FromStory(0, 0, 0, 0), {"T2", "FC"}},
    };
    TraversalDocument doc;
    for (const auto& row : rows) {
        // The collectors pass over items the list already holds, so frames left from an earlier
        // row would be missing from their expected places.
        hs::UIDList list(doc.Db());
        row.collect(doc, list);
        EXPECT_EQ(doc.Names(list), row.expected) << row.what;
    }
}

TEST(ZiItemTraversalTest, CollectorsKeepWhatTheListHeldAndAppendAfterIt)
{
    TraversalDocument doc;
    hs::UIDList list(doc.Db());
    list.Append(doc["F3"]);
    CollectTextRangeFrames(doc.Ref("S1"), 0, 1, list, 0, 1, 0, 0);
    EXPECT_EQ(doc.Names(list), (Strings{"F3"})) << "nothing is anchored before index 1";
    // The end of the range is exclusive, so 0 to 2 takes in the anchor at index 1 and 0 to 1 does
    // not. F3 is reached again through T2's story but is already held, so only T2 is added.
    CollectTextRangeFrames(doc.Ref("S1"), 0, 2, list, 0, 1, 0, 0);
    EXPECT_EQ(doc.Names(list), (Strings{"F3", "T2"}));

    AppendItemsToUIDList({ZiPageItem(doc.Ref("A")), ZiPageItem(doc.Ref("A"))}, list);
    EXPECT_EQ(doc.Names(list), (Strings{"F3", "T2", "A", "A"})) << "wrappers are appended without a check";
}

TEST(ZiItemTraversalTest, AFrameAnchoredInTheStoryItShowsEndsTheWalk)
{
    hs::TestHost host;
    hs::DocBuilder builder;
    hs::TextBuilder text(builder);
    const hs::UID story = text.AddStory("Loop");
    const hs::UID frame = text.AddTextFrame(builder.GetSpreads().front(), kBox, story);
    AnchorItem(builder.GetDataBase(), frame, story, 2);
    // Makes sure that the frame still shows the story after being anchored in it; otherwise there
    // would be no loop to test.
    ASSERT_EQ(GetFrameStoryRef(hs::UIDRef(builder.GetDataBase(), frame)), hs::UIDRef(builder.GetDataBase(), story));

    hs::UIDList list(builder.GetDataBase());
    // All flags are on, so each kind of descent is open. Story, frame and story again would repeat
    // forever unless the walk stops at a frame it has met; the frame is listed once.
    CollectStoryFrames(hs::UIDRef(builder.GetDataBase(), story), list, 1, 1, 1, 1);
    EXPECT_EQ(list.GetUIDs(), std::vector<hs::UID>{frame});
}

TEST(ZiItemTraversalTest, WalksUpFindFramesGroupsAndStories)
{
    TraversalDocument doc;
    // The text of T1 hangs below the frame item in a child, and the checks start from either of
    // the two.
    const hs::UID textFrame = doc.Children(doc["T1"]).front();
    EXPECT_EQ(GetFrameOfItem(hs::UIDRef(doc.Db(), textFrame), 1), doc.Ref("T1"));
    EXPECT_EQ(GetFrameOfItem(doc.Ref("T1"), 0), doc.Ref("T1")) << "the walk starts at the item";
    EXPECT_EQ(GetFrameOfItem(doc.Ref("Inner"), 1), hs::UIDRef()) << "no frame above a group";
    // T1 and T1b both show S1; the first of the thread is the answer.
    EXPECT_EQ(GetStoryFirstFrame(doc.Ref("S1")), doc.Ref("T1"));
    EXPECT_EQ(GetStoryFirstFrame(doc.Ref("I3")), hs::UIDRef()) << "not a story";
    EXPECT_EQ(GetFrameStoryRef(doc.Ref("T2")), doc.Ref("S2"));
    EXPECT_EQ(GetFrameStoryRef(hs::UIDRef(doc.Db(), textFrame)), doc.Ref("S1"));
    EXPECT_TRUE(GetFrameStoryRef(doc.Ref("A")).IsNull());

    EXPECT_EQ(GetParentRef(doc.Ref("C")), doc.Ref("Inner"));
    EXPECT_TRUE(GetParentRef(doc.SpreadRef()).IsNull());
    EXPECT_TRUE(GetParentRef(hs::UIDRef(doc.Db(), doc["S1"])).IsNull()) << "a story has no hierarchy";

    const struct {
        const char* item;
        bool outermost;
        const char* expected;
    } groups[] = {{"C", false, "Inner"}, {"C", true, "Outer"}, {"E", false, "Outer"}, {"A", true, "G1"},
                  {"Inner", false, "Outer"}, {"P", true, "S1"}, {"G1", false, "S1"}};
    for (const auto& row : groups) {
        // Preset to a story, which can never be a right answer, so a call that finds no group is
        // recognised by the untouched value. The search begins above the item: Inner yields Outer,
        // and G1, although a group itself, yields nothing.
        hs::UIDRef group = doc.Ref("S1");
        FindEnclosingGroup(doc.Ref(row.item), group, row.outermost);
        EXPECT_EQ(group, doc.Ref(row.expected)) << row.item << (row.outermost ? " outermost" : "") << " (S1: untouched)";
    }
}

} // namespace
