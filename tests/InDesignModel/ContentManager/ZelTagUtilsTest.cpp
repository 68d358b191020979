// The session's tag utilities on stand-in stories: the tagged stretch at an index, tag and text
// questions, tagging and untagging by command with the listeners told, the tag preferences,
// insertion points, and untagging a frame's story with its tables.

#include "TagTextFixture.h"

#include "InDesignModel/Core/ZelModelIDs.h"
#include "commonZi/KelDocument.h"
#include "host/database/Dump.h"
#include "host/journal/Faults.h"
#include "host/journal/Journal.h"
#include "host/layout/items/IItemLockData.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/text/RangeData.h"
#include "host/text/TextIDs.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tag_utils_test
{

// Records the notifications it hears, with the tags of the watched story at each TagRemoved.
class RecordingListener : public IZelTagUtils::Listener
{
public:
    // Written with spaces, so node 2 of object 100 with type 6 reads "node 6 100 2".
    void NodeSelected(hs::int32 type, hs::int32 id, hs::int32 node) override
    {
        heard.push_back("node " + std::to_string(type) + " " + std::to_string(id) + " " + std::to_string(node));
    }
    // The tags are read at the moment of the notification, which shows whether the removal has
    // already happened. Without a tagsNow function the entry is just "removed ".
    void TagRemoved() override { heard.push_back("removed " + (tagsNow ? tagsNow() : std::string())); }
    // The entry is recorded before the callback runs, so a callback that changes the listener list
    // cannot lose it.
    void DocumentChanged() override
    {
        heard.push_back("document");
        if (onDocumentChanged)
            onDocumentChanged();
    }
    void ItemsChanged() override { heard.push_back("items"); }
    void ItemChanged() override { heard.push_back("item"); }
    void TaggedTextEdited() override { heard.push_back("edited"); }
    void Event7() override { heard.push_back("event7"); }

    std::vector<std::string> heard;
    std::function<std::string()> tagsNow;
    std::function<void()> onDocumentChanged;
};

using TagUtilsTest = TagTextFixture;

// One tag applied outside commands; a split only breaks the strand's runs with another attribute.
struct Application
{
    // Start and length, not start and end: {4, 4} covers 4 to 8.
    hs::int32 start;
    hs::int32 length;
    const wchar_t* name;  // null: a split
    hs::int32 node;
};

// "aaaabbbbcccc" and its final character: a tagged stretch is asked for at an index.
struct StretchCase
{
    const char* name;
    std::vector<Application> applications;
    hs::int32 index;
    // No value means that no tag may be returned; the range is then not checked.
    std::optional<hs::RangeData> expected;
};

class QueryTagAtTest : public TagTextFixture, public ::testing::WithParamInterface<StretchCase>
{
};

// In the first row the colour on 3 to 5 cuts the tagged 0 to 8 into runs 0-3, 3-5 and 5-8; asking
// at 1 must still join them to 0-8. Equal tags applied separately join as well, but a difference
// in the name alone, with the same node, ends the stretch. In the final-character row the tag
// covers 8 to 13 and the colour puts character 12 in its own run; extending from 9 stops at 12 and
// leaves it out.
const std::vector<StretchCase> kStretchCases = {
    {"EqualNeighbourRunsSplitByAnotherAttribute", {{0, 8, L"head", 1}, {3, 2, nullptr, 0}}, 1, hs::RangeData(0, 8)},
    {"EqualTagsAppliedSeparately", {{0, 4, L"head", 1}, {4, 4, L"head", 1}}, 6, hs::RangeData(0, 8)},
    {"DifferentTagStops", {{0, 4, L"head", 1}, {4, 4, L"body", 2}}, 5, hs::RangeData(4, 8)},
    {"UntaggedNeighbourStops", {{4, 4, L"body", 2}}, 4, hs::RangeData(4, 8)},
    {"NameAloneDiffers", {{0, 4, L"head", 1}, {4, 4, L"hexd", 1}}, 2, hs::RangeData(0, 4)},
    {"FinalCharacterNotAddedByExtension", {{8, 5, L"tail", 3}, {12, 1, nullptr, 0}}, 9, hs::RangeData(8, 12)},
    {"UntaggedIndex", {{4, 4, L"body", 2}}, 2, std::nullopt},
};

TEST_P(QueryTagAtTest, FindsTheTaggedStretch)
{
    const StretchCase& c = GetParam();
    const hs::UID story = Text().AddStory("aaaabbbbcccc");
    // Applied in list order, since a split has to fall on text that is already tagged to cut its
    // run.
    for (const Application& a : c.applications) {
        if (a.name)
            TagRange(story, a.start, a.length, a.name, a.node);
        else
            Text().ApplyAttribute(story, a.start, a.length,
                                  hs::TextBuilder::IntAttribute(hs::kTextAttrColorBoss, 3).get());
    }
    // Starts from a range that no case expects, so a stretch that was never written cannot pass by
    // accident.
    hs::RangeData range(-5, -5);
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(Utils()->QueryTagAt(Text().Model(story).get(), c.index, range));
    ASSERT_EQ(tag != nullptr, c.expected.has_value());
    if (c.expected) {
        EXPECT_EQ(range, *c.expected) << range.Start() << "-" << range.End();
    }
}

INSTANTIATE_TEST_SUITE_P(Stretches, QueryTagAtTest, ::testing::ValuesIn(kStretchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two neighbouring cells tagged with equal tags: the stretch stays in the cell holding the index.
TEST_F(TagUtilsTest, TaggedStretchStaysInItsTableCell)
{
    const hs::UID story = Text().AddStory("ab");
    const hs::UID table = Text().AddTable(story, 1, 1, 2);
    Text().SetCellText(table, {0, 0}, "xxx");
    Text().SetCellText(table, {0, 1}, "yyy");
    // The cells' positions in the story are looked up through the table's grid ids, because cell
    // text lies in the same text model as the main text.
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> cells(Ref(table), hs::IID_ITABLECELLTHREADS);
    hs::int32 first = 0, firstLength = 0, second = 0, secondLength = 0;
    ASSERT_TRUE(cells->GetCellTextRange(model->GetGridID({0, 0}), &first, &firstLength));
    ASSERT_TRUE(cells->GetCellTextRange(model->GetGridID({0, 1}), &second, &secondLength));
    // Both cells get the same name and node, so only the cell boundary can stop the stretch;
    // comparing tags would run on into the second cell.
    TagRange(story, first, firstLength, L"cell", 4);
    TagRange(story, second, secondLength, L"cell", 4);

    hs::RangeData range;
    const hs::InterfacePtr<IVyKelDataTagTextAttr> tag(Utils()->QueryTagAt(Text().Model(story).get(), first + 1, range));
    ASSERT_TRUE(tag);
    // The end may be the cell's end or one character less, so the test leaves open whether the
    // cell's last character belongs to the stretch.
    EXPECT_GE(range.Start(), first);
    EXPECT_LE(range.End(), first + firstLength);
    EXPECT_GE(range.End(), first + firstLength - 1);
}

// A tag counts only if both its object type and its object id are set. An empty or negative count
// and a locked story answer true without any tag being there, so a true answer does not prove that
// a tag exists.
TEST_F(TagUtilsTest, RangeHasTags)
{
    const hs::UID story = Text().AddStory("aaaabbbbccccdddd");
    // Tag takes name, node, object type and object id: this one has type 0 with id 100, the next
    // type 6 with id 0.
    Text().ApplyAttribute(story, 4, 4, Tag(L"none", 1, 0, 100).get());
    Text().ApplyAttribute(story, 8, 4, Tag(L"zero", 2, 6, 0).get());
    TagRange(story, 12, 4, L"real", 3);
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    const hs::InterfacePtr<IZelTagUtils> utils = Utils();

    EXPECT_TRUE(utils->RangeHasTags(model.get(), 0, 0));
    EXPECT_TRUE(utils->RangeHasTags(model.get(), 0, -3));
    EXPECT_FALSE(utils->RangeHasTags(model.get(), 0, 4)) << "untagged";
    EXPECT_FALSE(utils->RangeHasTags(model.get(), 0, 8)) << "object type 0 only";
    EXPECT_FALSE(utils->RangeHasTags(model.get(), 8, 4)) << "object id 0";
    // The range 4 to 14 reaches the fully tagged run at 12, yet the answer is false: an earlier
    // run with an incomplete tag decides it.
    EXPECT_FALSE(utils->RangeHasTags(model.get(), 4, 10)) << "the first run has object id 0";
    EXPECT_TRUE(utils->RangeHasTags(model.get(), 12, 2));
    // Done last, because the lock changes the answer for the whole story: 0 to 4 was false above
    // and is true now.
    hs::InterfacePtr<hs::IItemLockData>(model.get(), hs::IID_IITEMLOCKDATA)->SetInsertLock(hs::kTrue);
    EXPECT_TRUE(utils->RangeHasTags(model.get(), 0, 4)) << "story locked";
}

struct RangeTextCase
{
    // A failing case expects L"kept", the value the text has before the call, so a failure must
    // not touch the output.
    hs::int32 start;
    hs::int32 count;
    hs::ErrorCode result;
    std::wstring text;
};

// "ab", an inline anchor, "c", the two table anchors, a character beyond the basic plane, "d".
TEST_F(TagUtilsTest, GetRangeTextLeavesOutAnchors)
{
    // The literal is split because a hex escape in C++ takes in all hex digits that follow; an
    // unsplit "c" or "d" would become part of the escape.
    const hs::UID story = Text().AddStory("ab\xEF\xBF\xBC" "c\x16\x17\xF0\x9F\x98\x80" "d");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    // Positions count UTF-16 units: the character beyond the basic plane takes 6 and 7, "d" is 8
    // and the final character 9, hence 10. In the cases below, {5, 4} starts on the second table
    // anchor and yields the character and "d", {2, 1} and {4, 2} hold nothing but anchors and
    // fail, and {8, 3} would end at 11 and fails as well.
    ASSERT_EQ(model->TotalLength(), 10);
    const std::vector<RangeTextCase> cases = {
        {0, 4, hs::kSuccess, L"abc"},
        {2, 1, hs::kFailure, L"kept"},
        {4, 2, hs::kFailure, L"kept"},
        {6, 2, hs::kSuccess, L"\U0001F600"},
        {5, 4, hs::kSuccess, L"\U0001F600d"},
        {8, 3, hs::kFailure, L"kept"},
        {-1, 2, hs::kFailure, L"kept"},
        {0, 0, hs::kFailure, L"kept"},
    };
    for (const RangeTextCase& c : cases) {
        std::wstring text = L"kept";
        // The start is passed as a variable that the call could change; the check at the end of
        // the loop makes sure it does not.
        hs::int32 start = c.start;
        EXPECT_EQ(Utils()->GetRangeText(model.get(), start, c.count, text), c.result) << c.start << "+" << c.count;
        EXPECT_EQ(text, c.text) << c.start << "+" << c.count;
        EXPECT_EQ(start, c.start);
    }
    std::wstring text = L"kept";
    hs::int32 start = 0;
    EXPECT_EQ(Utils()->GetRangeText(nullptr, start, 2, text), hs::kFailure);
}

TEST_F(TagUtilsTest, ApplyAndRemoveRunAsCommandsAndUndo)
{
    const hs::UID story = Text().AddStory("aaaabbbb");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    // Full dumps of the database are compared after each undo, so leftovers that the tag letters
    // would not show are found too.
    const std::string before = hs::Dump(*DataBase());
    const int steps = UndoSteps();

    // Start 2 and length 4 tag characters 2 to 5. The nine letters stand for eight characters and
    // the story's final one.
    hs::int32 start = 2;
    EXPECT_EQ(Utils()->ApplyTagAttribute(model.get(), start, 4, Tag(L"head", 1).get()), hs::kSuccess);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(TagLetters(story), "..hhhh...");
    EXPECT_EQ(UndoSteps(), steps + 1);
    const std::string tagged = hs::Dump(*DataBase());

    // Registered only after the tag was applied, so the list holds just what the removal tells.
    RecordingListener listener;
    listener.tagsNow = [&] { return TagLetters(story); };
    Utils()->AddListener(&listener);
    start = 3;
    EXPECT_EQ(Utils()->RemoveTagAttribute(model.get(), start, 2), hs::kSuccess);
    EXPECT_EQ(TagLetters(story), "..h..h...");
    // The letters still show all four tagged characters: listeners hear of the removal while the
    // old tags are in place, and hear of it once.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"removed ..hhhh..."}) << "told before the command runs";
    EXPECT_EQ(UndoSteps(), steps + 2);

    // Undo goes backwards: the first brings back the removed middle, the second takes away the
    // whole tag. Each call must therefore have been exactly one step.
    ASSERT_TRUE(History()->Undo(DataBase()));
    EXPECT_EQ(hs::Dump(*DataBase()), tagged);
    ASSERT_TRUE(History()->Undo(DataBase()));
    EXPECT_EQ(hs::Dump(*DataBase()), before);
    // The listener and the lambda's captures are locals of this test, so they must be unregistered
    // before it ends.
    Utils()->RemoveListener(&listener);
}

TEST_F(TagUtilsTest, SuspendedNotificationsStillRemoveTheTag)
{
    const hs::UID story = Text().AddStory("aaaa");
    TagRange(story, 0, 4, L"head", 1);
    RecordingListener listener;
    Utils()->AddListener(&listener);
    // Suspending silences the listeners but not the work: the tag is still removed.
    Utils()->SetNotifySuspended(true);
    hs::int32 start = 0;
    EXPECT_EQ(Utils()->RemoveTagAttribute(Text().Model(story).get(), start, 4), hs::kSuccess);
    Utils()->NotifyDocumentChanged();
    Utils()->NotifyNodeSelected(6, 100, 2);
    EXPECT_EQ(TagLetters(story), ".....");
    EXPECT_TRUE(listener.heard.empty());

    // What was sent while suspended is dropped, not delivered later: the expected list has no
    // "document" and only one "node" entry, although that call was made twice.
    Utils()->SetNotifySuspended(false);
    Utils()->NotifyNodeSelected(6, 100, 2);
    Utils()->NotifyItemsChanged();
    Utils()->NotifyItemChanged(Ref(story));
    Utils()->NotifyTaggedTextEdited(Ref(story));
    Utils()->NotifyEvent7();
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"node 6 100 2", "items", "item", "edited", "event7"}));
    Utils()->RemoveListener(&listener);
}

// Each AddListener is a separate registration, and RemoveListener takes away one of them. The
// counts for twice go from 2 to 3 and then stay at 3, while other, registered once, gains one per
// round.
TEST_F(TagUtilsTest, ListenersAddedTwiceAreToldTwiceAndRemovedOncePerCall)
{
    RecordingListener twice;
    RecordingListener other;
    const hs::InterfacePtr<IZelTagUtils> utils = Utils();
    utils->AddListener(&twice);
    utils->AddListener(&other);
    utils->AddListener(&twice);
    utils->NotifyDocumentChanged();
    EXPECT_EQ(twice.heard.size(), 2u);
    utils->RemoveListener(&twice);
    utils->NotifyDocumentChanged();
    EXPECT_EQ(twice.heard.size(), 3u);
    utils->RemoveListener(&twice);
    // Removing a listener that is no longer registered must do nothing; the round below shows that
    // other is still told.
    utils->RemoveListener(&twice);
    utils->NotifyDocumentChanged();
    EXPECT_EQ(twice.heard.size(), 3u);
    EXPECT_EQ(other.heard.size(), 3u);

    // A listener taken out during a round is not told in that round.
    other.onDocumentChanged = [&] { utils->RemoveListener(&twice); };
    // Added again after other, so that other's callback runs before the turn of twice comes. The
    // count staying at 3 shows that the round notices the removal.
    utils->AddListener(&twice);
    utils->NotifyDocumentChanged();
    EXPECT_EQ(twice.heard.size(), 3u);
    utils->RemoveListener(&other);
}

TEST_F(TagUtilsTest, PreferencesChangeByCommand)
{
    const hs::InterfacePtr<IZelTagUtils> utils = Utils();
    // A fresh session highlights tags; the continue preference is off.
    EXPECT_TRUE(utils->IsHighlightTags());
    EXPECT_EQ(utils->SetHighlightTags(false), hs::kSuccess);
    EXPECT_FALSE(utils->IsHighlightTags());
    EXPECT_EQ(utils->SetShowUntaggedText(true), hs::kSuccess);
    EXPECT_TRUE(utils->IsShowUntaggedText());
    EXPECT_FALSE(utils->IsContinueTag());
    // The journal has one "begin" line per command, so two lines mean that both setters ran as
    // commands and that the getters started none. It is read before the failing setter below.
    const auto commands = Host().GetJournal().Texts("command");
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const std::string& line) { return line.rfind("begin", 0) == 0; }),
              2);

    // If the command object cannot be created, the setter has to report failure and leave the
    // preference as it was.
    Host()->GetFaults().FailCreateObject(kVyKelSetContinueTagCmdBoss);
    EXPECT_EQ(utils->SetContinueTag(true), hs::kFailure);
    EXPECT_FALSE(utils->IsContinueTag());
}

TEST_F(TagUtilsTest, InsertInsertionPoint)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    hs::int32 position = 2;

    // With the text command failing, nothing may be left behind: the length stays at 5, four
    // characters and the final one, and no marker appears.
    Host()->GetFaults().FailCommandClass(hs::kTextEditCmdBoss);
    EXPECT_EQ(Utils()->InsertInsertionPoint(model.get(), position, 7), hs::kFailure);
    EXPECT_EQ(model->TotalLength(), 5);
    EXPECT_EQ(MarkerDigits(story), ".....");
}

TEST_F(TagUtilsTest, InsertedInsertionPointCarriesItsId)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    hs::int32 position = 2;
    EXPECT_EQ(Utils()->InsertInsertionPoint(model.get(), position, 7), hs::kSuccess);
    // The position stays at the inserted character and is not moved behind it.
    EXPECT_EQ(position, 2);
    // An insertion point is a real character, U+FEFF, that carries the id as an attribute, so each
    // one makes the story longer by one.
    EXPECT_EQ(model->GetCodePoint(2), U'\uFEFF');
    EXPECT_EQ(MarkerDigits(story), "..7...");
    const hs::InterfacePtr<IZelInsPointDataAttr> marker(Utils()->QueryInsPointAttribute(model.get(), 2));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->GetId(), 7);
    // The attribute covers only the inserted character, so the next position has none. A null
    // model also gives null.
    EXPECT_FALSE(hs::InterfacePtr<IZelInsPointDataAttr>(Utils()->QueryInsPointAttribute(model.get(), 3)));
    EXPECT_FALSE(hs::InterfacePtr<IZelInsPointDataAttr>(Utils()->QueryInsPointAttribute(nullptr, 2)));
}

// Markers at 1, 4 and 6; removing over [3, 6) deletes the one at 4 only, not the one just after.
TEST_F(TagUtilsTest, RemoveInsertionPointsOverARange)
{
    // The literals are split because b, d and e are hex digits and would otherwise join the escape
    // before them.
    const hs::UID story = Text().AddStory("a\xEF\xBB\xBF" "bc\xEF\xBB\xBF" "d\xEF\xBB\xBF" "e");
    // Each marker's id equals its starting index, so the digits show which markers are left even
    // after the text has moved.
    for (const hs::int32 at : {1, 4, 6})
        Text().ApplyAttribute(story, at, 1, Marker(at).get());
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    hs::int32 start = 3;
    Utils()->RemoveInsertionPoints(model.get(), start, 3);
    // Deleting the marker at 4 moves the one from 6 to 5, which lies below the old end of 6. The
    // end has to shrink with each deletion, or this marker would be deleted too.
    EXPECT_EQ(model->GetText(0, model->TotalLength()).GetUTF16(), std::u16string(u"a\uFEFFbcd\uFEFFe\r"));
    EXPECT_EQ(MarkerDigits(story), ".1...6..");
}

// A 2x2 table whose first cell holds a nested table, every text tagged: nothing is left.
TEST_F(TagUtilsTest, RemoveTagsFromTableUntagsTheStoryAndEveryCell)
{
    const hs::UID frame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 300, 300});
    const hs::UID story = Text().StoryOf(frame);
    Text().Insert(story, 0, "ab");
    const hs::UID table = Text().AddTable(story, 1, 2, 2);
    for (const hs::GridAddress cell : {hs::GridAddress{0, 0}, {0, 1}, {1, 0}, {1, 1}})
        Text().SetCellText(table, cell, "cell");
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> cells(Ref(table), hs::IID_ITABLECELLTHREADS);
    hs::int32 cellStart = 0, cellLength = 0;
    ASSERT_TRUE(cells->GetCellTextRange(model->GetGridID({0, 0}), &cellStart, &cellLength));
    // The nested table goes inside the first cell's text, so untagging has to follow tables within
    // cells and not just the outer grid.
    const hs::UID nested = Text().AddTable(story, cellStart + 1, 1, 1);
    Text().SetCellText(nested, {0, 0}, "deep");
    const hs::int32 total = Text().Model(story)->TotalLength();
    // Every character but the threads' final ones, which no edit reaches.
    for (hs::int32 i = 0; i < total; ++i) {
        hs::int32 threadStart = 0, threadLength = 0;
        // Gives the start and length of the thread, main text or cell, that holds character i; its
        // last character is start + length - 1.
        Text().Model(story)->GetThreadAt(i, &threadStart, &threadLength);
        if (i != threadStart + threadLength - 1)
            TagRange(story, i, 1, L"everything", 1);
    }
    const std::string tagged = TagLetters(story);
    // Makes sure that many characters really were tagged; otherwise the all-dots check below could
    // pass without anything having been removed.
    ASSERT_GT(std::count(tagged.begin(), tagged.end(), 'e'), 12);

    EXPECT_EQ(Utils()->RemoveTagsFromTable(Ref(frame)), hs::kSuccess);
    // The string has the original length, so the tags are gone but no character was deleted.
    EXPECT_EQ(TagLetters(story), std::string(static_cast<std::size_t>(total), '.'));

    // A frame without text: untagging reports failure, while the insertion point call has no
    // result and only has to return.
    const hs::UID empty = Builder().AddFrame(Builder().GetSpreads().front(), {0, 0, 50, 50});
    EXPECT_EQ(Utils()->RemoveTagsFromTable(Ref(empty)), hs::kFailure);
    Utils()->RemoveInsPointsFromTable(Ref(empty));
}

TEST_F(TagUtilsTest, RemoveInsPointsFromTableReachesCellText)
{
    const hs::UID frame = Text().AddTextFrame(Builder().GetSpreads().front(), {0, 0, 300, 300});
    const hs::UID story = Text().StoryOf(frame);
    Text().Insert(story, 0, "ab");
    const hs::UID table = Text().AddTable(story, 1, 1, 1);
    Text().SetCellText(table, {0, 0}, "x\xEF\xBB\xBF" "y");
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> cells(Ref(table), hs::IID_ITABLECELLTHREADS);
    hs::int32 cellStart = 0, cellLength = 0;
    ASSERT_TRUE(cells->GetCellTextRange(model->GetGridID({0, 0}), &cellStart, &cellLength));
    // Puts the marker on the U+FEFF between x and y, one character after the start of the cell.
    Text().ApplyAttribute(story, cellStart + 1, 1, Marker(3).get());
    const hs::int32 total = Text().Model(story)->TotalLength();

    Utils()->RemoveInsPointsFromTable(Ref(frame));
    // Exactly one character is gone: the marker inside the cell, while the table and the other
    // text remain.
    EXPECT_EQ(Text().Model(story)->TotalLength(), total - 1);
    EXPECT_EQ(MarkerDigits(story).find('3'), std::string::npos);
}

// A document counts as managed once it has a document id. The same model answers false before the
// id is set and true after it, so the answer has to be looked up on each call and not remembered.
TEST_F(TagUtilsTest, IsManagedDocument)
{
    const hs::InterfacePtr<IZelTagUtils> utils = Utils();
    EXPECT_FALSE(utils->IsManagedDocument(nullptr));
    const hs::UID story = Text().AddStory("abc");
    const hs::InterfacePtr<hs::ITextModel> model = Text().Model(story);
    EXPECT_FALSE(utils->IsManagedDocument(model.get())) << "no document id";
    KelDocument document(Builder().GetDocument());
    ASSERT_TRUE(document.SetDocumentId(42));
    EXPECT_TRUE(utils->IsManagedDocument(model.get()));
}

} // namespace tag_utils_test
