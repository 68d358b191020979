// The model's text-command hooks on tagged text, through the host's text commands.

#include "TextEditFixture.h"

#include "InDesignModel/Interfaces/IZelInsPointDataAttr.h"
#include "InDesignModel/Interfaces/IZelModelUtils.h"
#include "host/layout/IHierarchy.h"
#include "host/scrap/ICopyContext.h"
#include "host/session/ISession.h"
#include "host/tables/ITableCellThreads.h"
#include "host/tables/ITableModel.h"
#include "host/text/PasteData.h"

namespace text_edit_test {
namespace {

using TextHooksTest = TextEditFixture;

// One edit of a row. The kind decides which fields count: typing ignores length, deleting ignores
// text, and replacing uses both. Each start refers to the text as the steps before it left it.
struct Step
{
    enum Kind { kType, kDelete, kReplace } kind;
    hs::int32 start;
    hs::int32 length;
    const char* text;
};

// A scenario on a fresh "Hello world" story: the steps run in order, then text, tags and writes
// are compared once, after the last step.
struct HookRow
{
    const char* name;
    // Decides whether text typed right at a run's end joins the run. Inside a run it makes no
    // difference: "xy" typed at 2 is tagged with either setting.
    bool continueTag;
    std::vector<Step> steps;
    const char* text;
    // One letter per character: H and w the two runs' tags, '.' none.
    const char* tags;
    // The content-node writes, the flush's included.
    std::vector<std::string> writes;
};

// "Hello world": "Hello" is node 3, "world" node 4.
const HookRow kHookRows[] = {
    {"typing after a run, continue tag off", false, {{Step::kType, 5, 0, "!"}}, "Hello! world", "HHHHH..wwwww", {}},
    {"typing after a run, continue tag on", true, {{Step::kType, 5, 0, "!"}}, "Hello! world", "HHHHHH.wwwww",
     {"place 6/9/3 [0,6) Hello!"}},
    {"typing inside a run, continue tag off", false, {{Step::kType, 2, 0, "xy"}}, "Hexyllo world", "HHHHHHH.wwwww",
     {"place 6/9/3 [0,7) Hexyllo"}},
    {"typing inside a run, continue tag on", true, {{Step::kType, 2, 0, "xy"}}, "Hexyllo world", "HHHHHHH.wwwww",
     {"place 6/9/3 [0,7) Hexyllo"}},
    {"deleting a run from its start, then typing there", false,
     {{Step::kDelete, 0, 5, ""}, {Step::kType, 0, 0, "Hi"}}, "Hi world", "HH.wwwww", {"place 6/9/3 [0,2) Hi"}},
    {"deleting a run from its start, then typing elsewhere", false,
     {{Step::kDelete, 0, 5, ""}, {Step::kType, 1, 0, "X"}}, " Xworld", "..wwwww", {"clear 6/9/3"}},
    {"deleting the middle of a run", false, {{Step::kDelete, 1, 3, ""}}, "Ho world", "HH.wwwww",
     {"place 6/9/3 [0,2) Ho"}},
    {"replacing inside one run", false, {{Step::kReplace, 1, 3, "EY"}}, "HEYo world", "HHHH.wwwww",
     {"place 6/9/3 [0,4) HEYo"}},
    // The host gives the new text the attributes of the text it replaces: the tag stays, its node is
    // cleared.
    {"replacing a whole run", false, {{Step::kReplace, 0, 5, "Bye"}}, "Bye world", "HHH.wwwww", {"clear 6/9/3"}},
};

// Replacing [1,4) of "Hello" with "EY" gives "HEYo", so the run shrinks to [0,4) and node 3 is
// rewritten with that text. A run deleted whole depends on the next edit: typing at its old start
// brings the tag back and places the new text, while typing elsewhere leaves the text untagged and
// clears the node.
TEST_F(TextHooksTest, TypingDeletingAndReplacingKeepTagsAndRewriteTheirNodes)
{
    for (const HookRow& row : kHookRows) {
        SCOPED_TRACE(row.name);
        const hs::UID story = AddStory("Hello world", 9);
        TagRange(story, 0, 5, L"Hello", 3);
        TagRange(story, 6, 5, L"world", 4);
        // Set for every row, because the setting would otherwise carry over from the row before.
        ASSERT_EQ(Utils()->SetContinueTag(row.continueTag), hs::kSuccess);
        // Drops whatever the set-up wrote, so that the comparison sees the writes of the steps
        // alone.
        Writes().clear();
        for (const Step& step : row.steps) {
            if (step.kind == Step::kType) {
                ASSERT_TRUE(Type(story, step.start, step.text));
            } else if (step.kind == Step::kDelete) {
                ASSERT_TRUE(Delete(story, step.start, step.length));
            } else {
                ASSERT_TRUE(Replace(story, step.start, step.length, step.text));
            }
        }
        // Writes can be held back until a flush, so they are compared after this wait and not
        // straight after the last step.
        Wait(501);
        EXPECT_EQ(TextOf(story), row.text);
        EXPECT_EQ(TagLetters(story), row.tags);
        EXPECT_EQ(Writes(), row.writes);
        // No replaced run may stay remembered once the row is finished, whether its tag came back
        // or its node was cleared.
        EXPECT_EQ(Manager().GetReplacedRunCount(), 0u);
    }
}

class TextHooksPasteTest : public TextEditFixture
{
protected:
    // Pastes only when the copy succeeded, and returns false if either fails. Both stories may be
    // the same one; the position counts in the target's text before the paste.
    bool CopyPaste(hs::UID from, hs::int32 start, hs::int32 length, hs::UID to, hs::int32 position)
    {
        std::shared_ptr<hs::PasteData> data;
        return Text().Model(from)->CopyRange(start, length, data) == hs::kSuccess &&
               Text().Model(to)->Paste(position, data) == hs::kSuccess;
    }
};

// The target is EI 9's "Hello world", 11 characters long, so pasting at 11 appends. Five of the
// six copied characters arrive, and all five are untagged.
TEST_F(TextHooksPasteTest, PastedTextLosesTagsOfOtherEisAndItsInsertionPoints)
{
    // "Seven" tagged for node 5 of EI 7, then an insertion point.
    const hs::UID seven = AddStory("Seven\xEF\xBB\xBF", 7);
    TagRange(seven, 0, 5, L"Seven", 5, 7);
    const hs::InterfacePtr<IZelInsPointDataAttr> marker(Utils()->CreateInsPointAttribute(3));
    // Marks character 5, the U+FEFF after "Seven", which is three bytes in the literal but one
    // character in the story.
    Text().ApplyAttribute(seven, 5, 1, marker.get());

    ASSERT_TRUE(CopyPaste(seven, 0, 6, story_, 11));
    EXPECT_EQ(TextOf(story_), "Hello worldSeven") << "the insertion point is gone";
    EXPECT_EQ(TagLetters(story_), "HHHHH.wwwww.....");
}

// Copying "Hello" to the end of its own story would leave two runs tagged for node 3. The pasted
// one loses its tag, unless the host's own copy is under way.
TEST_F(TextHooksPasteTest, APastedCopyOfTaggedTextLosesTheTagsTheDocumentAlreadyCarries)
{
    const struct
    {
        const char* name;
        bool managed;
        bool hostHold;
        const char* tags;
    } rows[] = {
        {"a system document", true, false, "HHHHH.wwwwwHHHHH"},
        {"a document outside the system", false, false, "HHHHH.wwwwwHHHHH"},
        {"the host's own copy into a document outside the system", false, true, "HHHHH.wwwwwHHHHH"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const hs::UID story = AddStory("Hello world", 9);
        TagRange(story, 0, 5, L"Hello", 3);
        TagRange(story, 6, 5, L"world", 4);
        {
            KelDocument document(Builder().GetDocument());
            // The rows share one document, so the id is written in both cases; 0 puts the document
            // outside the system.
            document.SetDocumentId(row.managed ? 7 : 0);
            document.SaveDocData();
        }
        const hs::InterfacePtr<hs::ICopyContext> copying(hs::GetExecutionContextSession(), hs::IID_ICOPYCONTEXT);
        ASSERT_TRUE(copying);
        // The host's copy has to be open around both the copy and the paste, so it begins here and
        // ends after CopyPaste.
        if (row.hostHold)
            copying->BeginCopy(DataBase(), DataBase());
        ASSERT_TRUE(CopyPaste(story, 0, 5, story, 11));
        if (row.hostHold)
            copying->EndCopy();
        EXPECT_EQ(TextOf(story), "Hello worldHello");
        // Letters 11 to 15 belong to the pasted "Hello"; the original runs before them keep their
        // tags in every row.
        EXPECT_EQ(TagLetters(story), row.hostHold ? row.tags : "HHHHH.wwwww.....");
    }
}

// Counts the notifications, which lets a test see that an edit was reported even though the text
// stayed the same.
struct EditedListener final : IZelTagUtils::Listener
{
    void TaggedTextEdited() override { ++edited; }
    int edited = 0;
};

// The table sits at 11, after the last letter. Deleting [3,12) takes it in and is refused as a
// whole, including the plain letters before it; deleting [3,5) does not reach it.
TEST_F(TextHooksTest, ADeletionHoldingATableFrameThatMayNotBeModifiedIsRefused)
{
    // A table at the end of the story, its first cell holding an inline frame of EI 12, whose
    // content the document has not checked out.
    const hs::UID table = Text().AddTable(story_, 11, 1, 1);
    Text().SetCellText(table, {0, 0}, "cell");
    const hs::InterfacePtr<hs::ITableModel> model(Ref(table), hs::IID_ITABLEMODEL);
    const hs::InterfacePtr<hs::ITableCellThreads> threads(Ref(table), hs::IID_ITABLECELLTHREADS);
    ASSERT_TRUE(model && threads);
    hs::int32 cellStart = 0;
    hs::int32 cellLength = 0;
    // The cell's text is addressed by positions in the story, so the inline frame can be anchored
    // one character into this range.
    ASSERT_TRUE(threads->GetCellTextRange(model->GetGridID({0, 0}), &cellStart, &cellLength));
    const hs::UID inlineItem = Text().AddInline(story_, cellStart + 1, {0, 0, 12, 12});
    // The EI id belongs on the frame, which is the first child of the inline item and not the item
    // itself.
    const hs::UID frame = hs::InterfacePtr<hs::IHierarchy>(Ref(inlineItem), hs::IID_IHIERARCHY)->GetChildUID(0);
    KelPageItem(Ref(frame)).SetEiId(12);
    EditedListener listener;
    Utils()->AddListener(&listener);
    const std::string before = TextOf(story_);

    // The command itself still succeeds when the deletion is refused, so the refusal shows in the
    // unchanged text.
    ASSERT_TRUE(Delete(story_, 3, 9));
    EXPECT_EQ(TextOf(story_), before) << "nothing deleted";
    // Checked before the second deletion, so the one notification comes from the refused one.
    EXPECT_EQ(listener.edited, 1);
    ASSERT_TRUE(Delete(story_, 3, 2));
    EXPECT_EQ(TextOf(story_).substr(0, 6), "Hel wo") << "a deletion without the table goes ahead";
    // The listener is a local object registered by address, so it has to be taken off before it
    // goes out of scope.
    Utils()->RemoveListener(&listener);
}

// Continue tag is on, so "!" typed at 5 would normally join the "Hello" run. Staying untagged
// shows that the hooks did not act.
TEST_F(TextHooksTest, AReadOnlyDocumentAndAMergeLeaveTheHooksOut)
{
    ASSERT_EQ(Utils()->SetContinueTag(true), hs::kSuccess);
    const hs::InterfacePtr<IZelModelUtils> utils(Host()->GetWorkspaceRef(), IZelModelUtils::kDefaultIID);
    utils->SetMerging(true);
    ASSERT_TRUE(Type(story_, 5, "!"));
    // Merging ends before the second edit, so that the read-only state alone accounts for its
    // result.
    utils->SetMerging(false);
    KelDocument document(Builder().GetDocument());
    document.SetReadOnly(true);
    // After the "!" the text has 12 characters and "world" covers [7,12), so this again types
    // right at a run's end.
    ASSERT_TRUE(Type(story_, 12, "?"));
    EXPECT_EQ(TextOf(story_), "Hello! world?");
    EXPECT_EQ(TagLetters(story_), "HHHHH..wwwww.");
    // Neither edit may leave a node write waiting.
    EXPECT_EQ(Manager().GetPendingCount(), 0u);
}

// Typing inside a run needs the tag applied again, which is made to throw here. The exception must
// not reach the caller: the character is still inserted, and the failure shows in the log.
TEST_F(TextHooksTest, AFailingTagOperationLeavesTheCommandToTheHostBaseAndLogsAnError)
{
    Scripted().throwOnApply = true;
    ASSERT_TRUE(Type(story_, 2, "x"));
    EXPECT_EQ(TextOf(story_), "Hexllo world");
    EXPECT_GE(CountErrorLines(), 1u);
}

} // namespace
} // namespace text_edit_test
