// The hidden-text memento, directly and as the host drives it when text holding an anchor is
// deleted, cut, copied and pasted into another document.

#include "HidTxtTestSupport.h"

#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IOwnedItem.h"
#include "host/text/ITextModelMemento.h"
#include "host/text/PasteData.h"
#include "host/text/PasteDataXRefContext.h"

#include <functional>
#include <vector>

namespace hid_txt_memento_test
{

// Checks how a memento carries a hidden text out of its story and back, or into another document.
// The fixture prepares one story with one hidden text; the first tests call the memento's steps
// themselves, inside a command so that the edits can be undone, and the last two let the host's
// delete and paste do so. Removal takes the thread and clears the flag but leaves the object,
// which goes only when the appended delete command runs. Undo and redo are compared through object
// dumps, separately for source and target.
constexpr hs::ClassID kEditCommand{0xF0C};

class HidTxtMementoTest : public HidTxtFixture
{
protected:
    void SetUp() override
    {
        HidTxtFixture::SetUp();
        story_ = Text().AddStory("abcd");
        // The primary thread becomes ab, anchor, cd and return, with the anchor at index 2;
        // "note\r" follows as the hidden thread.
        object_ = AddHiddenText(story_, 2, "note");
        ASSERT_NE(object_, hs::kInvalidUID);
        model_ = Text().Model(story_);
    }

    // Asks the object for a new memento on each call. What one memento holds is not available to
    // the next, so a test that removes and then restores must keep the same one.
    hs::InterfacePtr<hs::ITextModelMemento> NewMemento()
    {
        const hs::InterfacePtr<hs::IOwnedItem> owned(Ref(object_), hs::IID_IOWNEDITEM);
        return hs::InterfacePtr<hs::ITextModelMemento>(owned->CreateMemento());
    }

    /** Runs the body inside one command of the database (so that its edits are undoable). */
    static void InCommand(hs::IDataBase* db, const std::function<void()>& body)
    {
        // A fatal assertion returns only from the function it stands in, here this helper; the
        // calling test carries on after a failure.
        ASSERT_EQ(hs::RunInsideCommand(kEditCommand, hs::UIDList(hs::UIDRef(db, db->GetRootUID())), body), hs::kSuccess);
    }

    /** The hidden-text objects of the database. */
    static int CountHiddenTexts(hs::IDataBase* db)
    {
        const std::string dump = Objects(db);
        const std::string mark = "class " + hs::ToHex(kHidTxtBoss);
        int count = 0;
        for (std::size_t at = dump.find(mark); at != std::string::npos; at = dump.find(mark, at + 1))
            ++count;
        return count;
    }

    /** The objects below the document's root: copying out of a document makes its link manager on
        the root when it is first asked for, which undo does not take back. */
    static std::string ObjectsBelowRoot(hs::IDataBase* db)
    {
        const std::string objects = Objects(db);
        // Cuts the dump just before the entry of UID 2, dropping the root's entry. The dump must
        // contain such an entry: otherwise find returns npos and substr throws.
        return objects.substr(objects.find("\nuid 2 "));
    }

    hs::UID story_ = hs::kInvalidUID;
    hs::UID object_ = hs::kInvalidUID;
    hs::InterfacePtr<hs::ITextModel> model_;
};

TEST_F(HidTxtMementoTest, OwnedItemGivesItsDeleteCommandAndAMementoOfItself)
{
    const hs::InterfacePtr<hs::IOwnedItem> owned(Ref(object_), hs::IID_IOWNEDITEM);
    EXPECT_EQ(owned->GetAnchorLength(), 1);
    const hs::InterfacePtr<hs::ICommand> remove(owned->CreateDeleteCommand());
    ASSERT_TRUE(remove);
    ASSERT_TRUE(remove->GetItemList());
    EXPECT_EQ(remove->GetItemList()->GetRef(0), Ref(object_));
    EXPECT_EQ(NewMemento()->GetOwnedItemUID(), object_);
}

TEST_F(HidTxtMementoTest, RemoveAndDeleteTakesTheThreadAndAppendsTheDeleteCommand)
{
    const auto memento = NewMemento();
    std::vector<hs::InterfacePtr<hs::ICommand>> commands;
    InCommand(DataBase(), [&] { EXPECT_EQ(memento->RemoveAndDelete(commands), hs::kSuccess); });
    EXPECT_FALSE(ModelOf(Ref(object_))->IsInStory());
    EXPECT_FALSE(Registered(model_, object_));
    EXPECT_EQ(ThreadText(model_, object_), "-");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->GetItemList()->GetRef(0), Ref(object_));
    // Until this command runs the object still exists, merely without thread, registration or
    // flag; the checks above rely on that.
    hs::CmdUtils::ProcessCommand(commands[0]);
    EXPECT_FALSE(DataBase()->IsValidUID(object_));
}

TEST_F(HidTxtMementoTest, RemoveKeepingThenRestorePutsTheTextBack)
{
    const auto memento = NewMemento();
    InCommand(DataBase(), [&] { EXPECT_EQ(memento->RemoveKeeping(), hs::kSuccess); });
    EXPECT_EQ(ThreadText(model_, object_), "-");
    EXPECT_FALSE(ModelOf(Ref(object_))->IsInStory());
    EXPECT_FALSE(Registered(model_, object_));

    InCommand(DataBase(), [&] { EXPECT_EQ(memento->Restore(), hs::kSuccess); });
    EXPECT_EQ(ThreadText(model_, object_), "note\r");
    EXPECT_TRUE(ModelOf(Ref(object_))->IsInStory());
    EXPECT_TRUE(Registered(model_, object_));
    // The first Restore used up the held text, so a second one on the same memento has nothing to
    // put back.
    InCommand(DataBase(), [&] { EXPECT_EQ(memento->Restore(), hs::kFailure) << "the text was dropped"; });
}

TEST_F(HidTxtMementoTest, RestoreWithNothingHeldRegistersAgainAndFails)
{
    std::vector<hs::InterfacePtr<hs::ICommand>> ignored;
    // The appended delete command is deliberately not run, so the object survives and can be
    // registered again.
    InCommand(DataBase(), [&] { NewMemento()->RemoveAndDelete(ignored); });
    ASSERT_FALSE(Registered(model_, object_));
    // This second memento has taken nothing. Restore registers the object before it reports
    // failure, but the flag stays off because no thread came back.
    InCommand(DataBase(), [&] { EXPECT_EQ(NewMemento()->Restore(), hs::kFailure); });
    EXPECT_TRUE(Registered(model_, object_));
    EXPECT_FALSE(ModelOf(Ref(object_))->IsInStory());
}

TEST_F(HidTxtMementoTest, CopyThenTwoTransfersCopiesTheObjectOnce)
{
    hs::DocBuilder other;
    hs::TextBuilder otherText(other);
    hs::IDataBase* target = other.GetDataBase();
    const hs::UID into = otherText.AddStory("XY");
    const auto memento = NewMemento();
    EXPECT_EQ(memento->Copy(), hs::kSuccess);
    EXPECT_TRUE(ModelOf(Ref(object_))->IsInStory()) << "copying leaves the source in place";

    hs::PasteDataXRefContext first(hs::UIDRef(target, into));
    InCommand(target, [&] { EXPECT_EQ(memento->Transfer(first), hs::kSuccess); });
    const hs::UID copy = first.GetMapping(object_);
    EXPECT_TRUE(target->IsValidUID(copy));
    // After the transfer the memento refers to the copy in the target and no longer to the source
    // object.
    EXPECT_EQ(memento->GetOwnedItemUID(), copy);
    hs::PasteDataXRefContext second(hs::UIDRef(target, into));
    InCommand(target, [&] { memento->Transfer(second); });
    // The second transfer has a fresh context without any mapping, yet the count stays at one, so
    // the memento itself must remember that the object was already copied.
    EXPECT_EQ(CountHiddenTexts(target), 1);
}

TEST_F(HidTxtMementoTest, DeletingTheAnchorDeletesThreadAndObjectInOneUndoStep)
{
    const std::string before = Objects(DataBase());
    // The range of two characters from index 1 covers b and the anchor at index 2, which leaves
    // "acd\r".
    const hs::InterfacePtr<hs::ICommand> erase(
        hs::InterfacePtr<hs::ITextModelCmds>(model_, hs::IID_ITEXTMODELCMDS)->DeleteCmd(1, 2));
    ASSERT_EQ(hs::CmdUtils::ProcessCommand(erase), hs::kSuccess);
    EXPECT_EQ(AllText(model_), "acd\r");
    EXPECT_FALSE(DataBase()->IsValidUID(object_));
    ASSERT_TRUE(Undo(DataBase()));
    EXPECT_EQ(Objects(DataBase()), before);
    EXPECT_EQ(ThreadText(model_, object_), "note\r");
}

TEST_F(HidTxtMementoTest, CutAndPasteIntoAnotherDocumentBringsThreadAndObject)
{
    // Only the source is compared without its root, since copying out of it may add the link
    // manager there; the target is compared whole.
    const std::string sourceBefore = ObjectsBelowRoot(DataBase());
    std::shared_ptr<hs::PasteData> taken;
    // Passing a place for the paste data makes the deletion a cut: the removed text and its hidden
    // text can be pasted later.
    InCommand(DataBase(), [&] { EXPECT_EQ(model_->DeleteRange(1, 2, &taken), hs::kSuccess); });
    EXPECT_EQ(AllText(model_), "acd\r");
    const std::string sourceCut = ObjectsBelowRoot(DataBase());

    hs::DocBuilder other;
    hs::TextBuilder otherText(other);
    hs::IDataBase* target = other.GetDataBase();
    const hs::UID into = otherText.AddStory("XY");
    const auto pasted = StoryModel(target, into);
    const std::string targetBefore = Objects(target);
    ASSERT_EQ(pasted->Paste(1, taken), hs::kSuccess);
    // Pasting b and the anchor at index 1 of XY puts the anchor at index 2. The primary thread is
    // then five characters long with its return, so the hidden thread starts at 5 and "note\r"
    // gives it length 5.
    EXPECT_EQ(AllText(pasted), "Xb\xEF\xBB\xBFY\rnote\r");
    const hs::UID copy = AnchoredAt(pasted, 2);
    ASSERT_NE(copy, hs::kInvalidUID);
    EXPECT_EQ(target->GetClass(copy), kHidTxtBoss);
    EXPECT_TRUE(ModelOf(hs::UIDRef(target, copy))->IsInStory());
    EXPECT_TRUE(Registered(pasted, copy));
    hs::int32 start = -1;
    hs::int32 length = 0;
    ASSERT_TRUE(ModelOf(hs::UIDRef(target, copy))->GetThreadSpan(&start, &length));
    EXPECT_EQ(start, 5);
    EXPECT_EQ(length, 5);
    const std::string targetAfter = Objects(target);

    ASSERT_TRUE(Undo(target));
    EXPECT_EQ(Objects(target), targetBefore);
    ASSERT_TRUE(Redo(target));
    EXPECT_EQ(Objects(target), targetAfter);
    // The documents are undone independently: the target's undo and redo above leave the cut as
    // the source's latest step.
    ASSERT_TRUE(Undo(DataBase()));
    EXPECT_EQ(ObjectsBelowRoot(DataBase()), sourceBefore);
    ASSERT_TRUE(Redo(DataBase()));
    EXPECT_EQ(ObjectsBelowRoot(DataBase()), sourceCut);
}

} // namespace hid_txt_memento_test
