// The hidden-text commands: create, modify text, copy and delete, with undo; the model's flag
// and its persistence; the document-open conversion's reading of old hidden texts.

#include "HidTxtTestSupport.h"

#include "InDesignModel/ContentManager/ZelInsPointInstruction.h"
#include "host/database/IDataBase.h"
#include "host/scrap/ICopyContext.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IOwnedItem.h"

#include <functional>
#include <vector>

namespace hid_txt_commands_test
{

using HidTxtCommandsTest = HidTxtFixture;

// Runs the create, modify, copy and delete commands for hidden texts on small stories and compares
// the document before and after, in several tests also after undo and redo. Dumps of the
// database's objects show that nothing else changed, while the story shows the hidden text itself:
// one U+FEFF anchor character in the primary thread, and a thread of its own behind that one.
// Where a test edits through the model instead of a command, it wraps the edit in
// RunInsideCommand. The last test walks a story backwards, reads the hidden threads and swaps one
// anchor for a marker.
TEST_F(HidTxtCommandsTest, CreateAnchorsTheObjectWithItsThreadAndUndoTakesItAway)
{
    const hs::UID story = Text().AddStory("abcd");
    const auto model = Text().Model(story);
    const std::string before = Objects(DataBase());

    const hs::UIDList made = CreateIn(hs::UIDList(Ref(story)), 2);
    ASSERT_EQ(made.Length(), 1);
    const hs::UID object = made[0];
    EXPECT_EQ(DataBase()->GetClass(object), kHidTxtBoss);
    // With the anchor at index 2 the primary thread is ab, U+FEFF, cd and its return; the second
    // return is the whole of the new hidden thread. The literal is split after \xBF because a hex
    // escape takes in all hex digits that follow it, and c and d are hex digits.
    EXPECT_EQ(AllText(model), "ab\xEF\xBB\xBF" "cd\r\r");
    EXPECT_EQ(AnchoredAt(model, 2), object);
    EXPECT_EQ(ThreadText(model, object), "\r");
    EXPECT_TRUE(Registered(model, object));
    EXPECT_TRUE(ModelOf(Ref(object))->IsInStory());
    hs::int32 start = -1;
    hs::int32 length = 0;
    EXPECT_TRUE(ModelOf(Ref(object))->GetAnchorRange(&start, &length));
    EXPECT_EQ(start, 2);
    EXPECT_EQ(length, 1);
    const std::string after = Objects(DataBase());

    ASSERT_TRUE(Undo(DataBase()));
    // Equal dumps catch a leftover object or changed data that the single checks above would miss.
    EXPECT_EQ(Objects(DataBase()), before);
    EXPECT_FALSE(DataBase()->IsValidUID(object));
    ASSERT_TRUE(Redo(DataBase()));
    EXPECT_EQ(Objects(DataBase()), after);
}

TEST_F(HidTxtCommandsTest, CreateWithoutPositionLeavesTheNilListAndChangesNothing)
{
    const hs::UID story = Text().AddStory("abcd");
    const std::string before = Objects(DataBase());
    // The position -1 stands for none. The list goes in with one entry and comes back with none,
    // so the caller can tell from its length that nothing was made.
    EXPECT_EQ(CreateIn(hs::UIDList(Ref(story)), -1).Length(), 0);
    EXPECT_EQ(Objects(DataBase()), before);
}

// Every command does nothing, its list unchanged, unless its item list holds exactly one entry.
struct ListCase
{
    const char* name;
    hs::ClassID command;
    // The test body fills the list only for 2 and leaves it empty for other values, so a case with
    // another count needs its own branch there.
    int entries;
};

class HidTxtItemListTest : public HidTxtFixture, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(HidTxtItemListTest, NeedsExactlyOneEntry)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1, "x");
    ASSERT_NE(object, hs::kInvalidUID);
    hs::UIDList items(DataBase());
    if (GetParam().entries == 2) {
        items.Append(Ref(story));
        items.Append(Ref(object));
    }
    const std::string before = Objects(DataBase());
    // One callback serves four commands: it fills whichever data interfaces the command carries
    // and skips those it lacks. With position, text and target supplied, a missing input cannot be
    // what keeps the command from acting.
    const hs::UIDList after = Run(GetParam().command, items, [&](hs::ICommand& command) {
        if (const hs::InterfacePtr<hs::IRangeData> position(&command, hs::IID_ISOURCERANGEDATA); position)
            position->Set(0, 0);
        if (const hs::InterfacePtr<hs::IWideStringData> text(&command, hs::IID_IWIDESTRINGDATA); text)
            text->Set(std::make_shared<hs::WideString>(std::wstring(L"y")));
        if (const hs::InterfacePtr<hs::IUIDData> target(&command, IID_IHIDTXTCOPYTARGET); target)
            target->Set(Ref(story));
    });
    EXPECT_EQ(after.Length(), GetParam().entries);
    EXPECT_EQ(Objects(DataBase()), before);
}

const ListCase kListCases[] = {
    {"CreateEmpty", kHidTxtModelCreateCmdBoss, 0},  {"CreateTwo", kHidTxtModelCreateCmdBoss, 2},
    {"ModifyEmpty", kHidTxtModelModifyTextCmdBoss, 0}, {"ModifyTwo", kHidTxtModelModifyTextCmdBoss, 2},
    {"DeleteEmpty", kHidTxtModelDeleteCmdBoss, 0},  {"DeleteTwo", kHidTxtModelDeleteCmdBoss, 2},
    {"CopyEmpty", kHidTxtModelCopyCmdBoss, 0},      {"CopyTwo", kHidTxtModelCopyCmdBoss, 2},
};

// The case name becomes part of the test name, so it must be unique in the table and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Commands, HidTxtItemListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The final paragraph return stays: a thread of only its return gets the text in front of it; a
// longer thread has everything but its return replaced. Undo and redo give each text back.
struct ModifyCase
{
    const char* name;
    std::string first;  // the text before the change ("" leaves the thread as created)
    std::string text;
};

class HidTxtModifyTest : public HidTxtFixture, public ::testing::WithParamInterface<ModifyCase>
{
};

TEST_P(HidTxtModifyTest, KeepsTheFinalReturnThroughUndoAndRedo)
{
    const hs::UID story = Text().AddStory("ab");
    const hs::UID object = AddHiddenText(story, 1, GetParam().first);
    const auto model = Text().Model(story);
    const std::string before = ThreadText(model, object);
    // Confirms the starting text, "\r" or "an older note\r", since the undo check further down
    // compares against it.
    ASSERT_EQ(before, GetParam().first + "\r");

    EXPECT_EQ(ModifyText(Ref(object), GetParam().text).Length(), 1);
    EXPECT_EQ(ThreadText(model, object), GetParam().text + "\r");
    // The primary thread, a, anchor, b and return, must stay untouched. In the second case
    // thirteen characters are replaced by three and the hidden thread ends up as "new\r".
    EXPECT_EQ(AllText(model), "a\xEF\xBB\xBF" "b\r" + GetParam().text + "\r");
    ASSERT_TRUE(Undo(DataBase()));
    EXPECT_EQ(ThreadText(model, object), before);
    ASSERT_TRUE(Redo(DataBase()));
    EXPECT_EQ(ThreadText(model, object), GetParam().text + "\r");
}

const ModifyCase kModifyCases[] = {
    {"OnlyItsReturn", "", "note"},
    {"LongerThread", "an older note", "new"},
};

INSTANTIATE_TEST_SUITE_P(Texts, HidTxtModifyTest, ::testing::ValuesIn(kModifyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidTxtCommandsTest, CopyGoesIntoAnotherDocumentOutOfStoryAndNeedsATextModelThere)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1, "note");
    hs::DocBuilder other;
    hs::TextBuilder otherText(other);
    const hs::UID into = otherText.AddStory("XY");
    hs::IDataBase* target = other.GetDataBase();
    // The item list names the source object, while the destination travels in a separate UID data
    // interface because it lies in another database.
    const auto copyTo = [&](hs::UID destination) {
        return Run(kHidTxtModelCopyCmdBoss, hs::UIDList(Ref(object)), [&](hs::ICommand& command) {
            hs::InterfacePtr<hs::IUIDData>(&command, IID_IHIDTXTCOPYTARGET)->Set(hs::UIDRef(target, destination));
        });
    };

    // The target already holds the story XY; "empty" means that no hidden text has been copied
    // into it yet.
    const std::string empty = Objects(target);
    EXPECT_EQ(copyTo(target->GetRootUID()).Length(), 0) << "the root has no text model";
    EXPECT_EQ(Objects(target), empty);

    const hs::UIDList copied = copyTo(into);
    ASSERT_EQ(copied.Length(), 1);
    // The command swaps its list's entry for the new object, so the result belongs to the
    // destination's database and no longer to the source's.
    EXPECT_EQ(copied.GetDataBase(), target);
    EXPECT_EQ(target->GetClass(copied[0]), kHidTxtBoss);
    EXPECT_FALSE(ModelOf(copied.GetRef(0))->IsInStory());
    EXPECT_TRUE(ModelOf(Ref(object))->IsInStory()) << "the source is left as it was";
    const hs::InterfacePtr<hs::ICopyContext> context(hs::GetExecutionContextSession(), hs::IID_ICOPYCONTEXT);
    EXPECT_FALSE(context->IsCopyingInto(target)) << "the copy context is closed again";
    ASSERT_TRUE(Undo(target)) << "the copy is undone in its destination";
    EXPECT_FALSE(target->IsValidUID(copied[0]));
}

TEST_F(HidTxtCommandsTest, DeleteRemovesHiddenTextsOnly)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1);
    // The story is a single entry, as the command demands, but it is no hidden text and so must
    // survive.
    Run(kHidTxtModelDeleteCmdBoss, hs::UIDList(Ref(story)));
    EXPECT_TRUE(DataBase()->IsValidUID(story));
    // The delete command leaves the thread to the memento that asks for it: here, as a memento
    // would, the thread goes first.
    ASSERT_EQ(hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(story)),
                                   [&] { EXPECT_EQ(ModelOf(Ref(object))->RemoveFromStory(), hs::kSuccess); }),
              hs::kSuccess);
    Run(kHidTxtModelDeleteCmdBoss, hs::UIDList(Ref(object)));
    EXPECT_FALSE(DataBase()->IsValidUID(object));
}

TEST_F(HidTxtCommandsTest, SetInStoryMarksTheObjectChangedOnlyForAnotherValue)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 1);
    const auto model = ModelOf(Ref(object));
    const auto set = [&](hs::bool16 value) {
        // Clearing the document's modified flag first lets the return value tell whether the
        // setter marked a change. The surrounding command must not set that flag by itself, or the
        // expectations of false would fail.
        DataBase()->SetModified(hs::kFalse);
        hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(object)), [&] { model->SetInStory(value); });
        return DataBase()->IsModified() != hs::kFalse;
    };
    // The object starts with its flag on, so kTrue changes nothing; the first kFalse is a change
    // and the second is not.
    EXPECT_FALSE(set(hs::kTrue));
    EXPECT_TRUE(set(hs::kFalse));
    EXPECT_FALSE(model->IsInStory());
    EXPECT_FALSE(set(hs::kFalse));
}

TEST_F(HidTxtCommandsTest, RemoveFromStoryTakesTheThreadAndClearsTheAnchorRecord)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID object = AddHiddenText(story, 2, "note");
    const auto model = Text().Model(story);
    ASSERT_EQ(hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(story)),
                                   [&] { EXPECT_EQ(ModelOf(Ref(object))->RemoveFromStory(), hs::kSuccess); }),
              hs::kSuccess);
    // ThreadText gives "-" for an object without a thread, as distinct from "\r" for a thread that
    // holds only its return.
    EXPECT_EQ(ThreadText(model, object), "-");
    EXPECT_FALSE(Registered(model, object));
    EXPECT_EQ(AnchoredAt(model, 2), hs::kInvalidUID);
    EXPECT_FALSE(ModelOf(Ref(object))->IsInStory());
    EXPECT_EQ(ModelOf(Ref(object))->RemoveFromStory(), hs::kFailure) << "no story anchors it any more";
}

TEST_F(HidTxtCommandsTest, SaveAndReopenKeepHiddenTextsAndTheirFlags)
{
    const hs::UID story = Text().AddStory("abcd");
    const hs::UID kept = AddHiddenText(story, 1, "kept");
    const hs::UID out = AddHiddenText(story, 3, "out");
    // Turns the flag off but leaves thread and anchor in place. The reopened value must therefore
    // come from stored data, as working it out from the anchor would give true.
    hs::RunInsideCommand(hs::ClassID{0xF0C}, hs::UIDList(Ref(out)), [&] { ModelOf(Ref(out))->SetInStory(hs::kFalse); });
    SaveCloseReopen();

    // The model is fetched anew from the reopened database, while the UIDs taken before saving
    // still name the same objects.
    const auto model = StoryModel(DataBase(), story);
    EXPECT_TRUE(ModelOf(Ref(kept))->IsInStory());
    EXPECT_FALSE(ModelOf(Ref(out))->IsInStory());
    EXPECT_EQ(ThreadText(model, kept), "kept\r");
    EXPECT_EQ(ThreadText(model, out), "out\r");
    EXPECT_EQ(AnchoredAt(model, 1), kept);
    EXPECT_EQ(AnchoredAt(model, 3), out);
    EXPECT_EQ(hs::InterfacePtr<hs::IOwnedItem>(Ref(kept), hs::IID_IOWNEDITEM)->GetTextIndex(), 1);
}

// What the document-open conversion does with old hidden texts: visit the anchors from the last to
// the first, read each thread, and replace an insertion point's anchor by a marker.
TEST_F(HidTxtCommandsTest, ConversionReadsEachHiddenTextAndReplacesInsertionPointsInPlace)
{
    const hs::UID story = Text().AddStory("abcdef");
    // Positions count the anchors inserted before: with 1, 3 and 5 the primary thread becomes
    // a_b_c_def, where _ is an anchor, plus its return, ten characters in all.
    const hs::UID first = AddHiddenText(story, 1, "<@VyLEI@>42");
    const hs::UID second = AddHiddenText(story, 3, "<@VyLEI@>");
    const hs::UID third = AddHiddenText(story, 5, "note");
    const auto model = Text().Model(story);
    ASSERT_EQ(AllText(model), "a\xEF\xBB\xBF" "b\xEF\xBB\xBF" "c\xEF\xBB\xBF" "def\r<@VyLEI@>42\r<@VyLEI@>\rnote\r");

    struct Seen
    {
        hs::UID object;
        hs::int32 anchor;
        std::string text;
        int isInsertionPoint;
        int id;
    };
    std::vector<Seen> seen;
    // Walking from index 9 down to 0 keeps an edit from shifting the anchors still to be visited,
    // which are met at 5, 3 and 1. The span covers the primary thread alone, so the hidden threads
    // behind it are not searched for anchors.
    for (hs::int32 at = model->GetPrimaryStoryThreadSpan() - 1; at >= 0; --at) {
        const hs::UID object = AnchoredAt(model, at);
        if (object == hs::kInvalidUID)
            continue;
        const auto hidden = ModelOf(Ref(object));
        hs::int32 start = -1;
        hs::int32 length = 0;
        ASSERT_TRUE(hidden->GetThreadSpan(&start, &length));
        // The text has to be read before the anchor is erased, because erasing it takes the thread
        // and the object away too.
        const hs::WideString text = model->GetText(start, length);
        ZelInsPointInstruction instruction;
        // The tag alone does not make an insertion point: "<@VyLEI@>42\r" gives isInsertionPoint 1
        // and id 42, while "<@VyLEI@>\r" has no number, gives 0 and stays a hidden text.
        ParseInsPointInstruction(text, instruction);
        seen.push_back({object, at, text.GetUTF8String(), instruction.isInsertionPoint, instruction.id});
        if (!instruction.isInsertionPoint)
            continue;
        const hs::InterfacePtr<hs::ICommand> erase(
            hs::InterfacePtr<hs::ITextModelCmds>(model, hs::IID_ITEXTMODELCMDS)->DeleteCmd(at, 1));
        ASSERT_EQ(hs::CmdUtils::ProcessCommand(erase), hs::kSuccess);
        hs::int32 position = at;
        // The marker goes in at the index the anchor has just left, so one character replaces
        // another and the anchors at 3 and 5 keep their places.
        ASSERT_EQ(Utils()->InsertInsertionPoint(model.get(), position, instruction.id), hs::kSuccess);
    }

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].object, third);
    EXPECT_EQ(seen[0].text, "note\r");
    EXPECT_EQ(seen[0].isInsertionPoint, 0);
    EXPECT_EQ(seen[1].object, second);
    EXPECT_EQ(seen[1].text, "<@VyLEI@>\r");
    EXPECT_EQ(seen[1].isInsertionPoint, 0);
    EXPECT_EQ(seen[2].object, first);
    EXPECT_EQ(seen[2].anchor, 1);
    EXPECT_EQ(seen[2].text, "<@VyLEI@>42\r");
    EXPECT_EQ(seen[2].isInsertionPoint, 1);
    EXPECT_EQ(seen[2].id, 42);

    EXPECT_FALSE(DataBase()->IsValidUID(first));
    // The marker with id 42 shows as 2 at index 1; the remaining hidden-text anchors at 3 and 5
    // show as dots.
    EXPECT_EQ(MarkerDigits(story).substr(0, 7), ".2.....");
    EXPECT_EQ(AnchoredAt(model, 3), second);
    EXPECT_EQ(AnchoredAt(model, 5), third);
    EXPECT_EQ(ThreadText(model, second), "<@VyLEI@>\r");
    EXPECT_EQ(ThreadText(model, third), "note\r");
    // The marker is a U+FEFF as well, so the primary thread reads exactly as before and only the
    // first hidden thread has gone.
    EXPECT_EQ(AllText(model), "a\xEF\xBB\xBF" "b\xEF\xBB\xBF" "c\xEF\xBB\xBF" "def\r<@VyLEI@>\rnote\r");
}

} // namespace hid_txt_commands_test
