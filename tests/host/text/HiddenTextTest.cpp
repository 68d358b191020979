// Hidden text as the host keeps it (an object anchored at U+FEFF owning a thread of the story,
// registered as a thread dictionary) and paste data that carries owned items across databases.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/CommandProcessor.h"
#include "host/database/IDataBase.h"
#include "host/documents/file/DocumentFile.h"
#include "host/runtime/Host.h"
#include "host/layout/utils/ICopyUtils.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/ICopyContext.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/session/ISession.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStoryThreadDictRegister.h"
#include "host/text/PasteData.h"
#include "host/text/detail/StoryData.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// The class ID handed to RunInsideCommand where a test calls the model's DeleteRange directly
// instead of processing one of the model's commands.
constexpr ClassID kInsideCommand{0xF0C};

// Holds one source document and the helpers that read a story's whole text, its thread register
// and the thread of one object. Tests that need a second document build it themselves and pass its
// database to Model.
class HiddenText : public ::testing::Test {
protected:
  HiddenText() : text_(doc_), db_(doc_.GetDataBase()) {}

  // Without a database the story is looked up in the fixture's own document; a UID has meaning
  // only together with its database, so tests on another document must pass that one.
  InterfacePtr<ITextModel> Model(UID story, IDataBase* db = nullptr) const {
    return InterfacePtr<ITextModel>(UIDRef(db ? db : db_, story), IID_ITEXTMODEL);
  }
  // Reads across all threads, so an expected string shows the primary thread first and the owned
  // threads behind it, each closed by its "\r".
  static std::string Text(const InterfacePtr<ITextModel>& model) {
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }
  static InterfacePtr<ITextStoryThreadDictRegister> Register(const InterfacePtr<ITextModel>& model) {
    return InterfacePtr<ITextStoryThreadDictRegister>(model, IID_ITEXTSTORYTHREADDICTREGISTER);
  }
  // The text of the object's thread (key 0); empty when it has none.
  static std::string ThreadText(const InterfacePtr<ITextModel>& model, UID object) {
    int32 start = -1, length = 0;
    if (!model->GetStoryThreadSpan(object, 0, &start, &length)) return {};
    return model->GetText(start, length).GetUTF8String();
  }
  // A hidden text at the position, made in one command as the model's create command makes it:
  // the anchor, the object, its owned-item record, its registration, its thread at the end.
  UID AddHiddenText(UID story, int32 position, const std::string& content) {
    return AddThreadOwner(db_, story, position, kHiddenTextBoss, content);
  }

  // Members are built in this order: text_ and db_ are initialized from doc_, so doc_ has to be
  // declared before both of them.
  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
};

TEST_F(HiddenText, KeepsItsThreadByDictionaryAndGoesWithItsAnchor) {
  const UID story = text_.AddStory("abcd");
  const UID object = AddHiddenText(story, 2, "secret");
  InterfacePtr<ITextModel> model = Model(story);
  EXPECT_EQ(Text(model), "ab\uFEFFcd\rsecret\r");
  int32 start = -1, length = -1;
  ASSERT_TRUE(model->GetStoryThreadSpan(object, 0, &start, &length));
  // "ab", the anchor, "cd" and the terminator take indexes 0 to 5, so the thread starts at 6. Its
  // length of 7 is "secret" plus its own terminator.
  EXPECT_EQ(start, 6);
  EXPECT_EQ(length, 7);
  EXPECT_FALSE(model->GetStoryThreadSpan(object, 1, &start, &length));
  EXPECT_TRUE(Register(model)->IsRegistered(object));
  // kInvalidUID marks the end of the register: no dictionary follows the one just added.
  EXPECT_EQ(Register(model)->GetFollowingDictionary(object), kInvalidUID);
  // A second thread of the same key, or a new thread inside another thread, is refused.
  EXPECT_EQ(model->InsertStoryThread(model->TotalLength(), object, 0, WideString()), kFailure);
  // Index 8 lies inside the thread at [6, 13). Key 1 is still free, as checked above, so the
  // position is what gets this insertion refused.
  EXPECT_EQ(model->InsertStoryThread(8, object, 1, WideString()), kFailure);

  // A second hidden text follows the first in the register; its thread goes at the end.
  const UID second = AddHiddenText(story, 0, "two");
  // The register keeps the order of registration, not of the text: the second anchor stands at 0,
  // before the first, yet its object follows.
  EXPECT_EQ(Register(model)->GetFollowingDictionary(object), second);
  EXPECT_EQ(ThreadText(model, second), "two\r");
  EXPECT_EQ(ThreadText(model, object), "secret\r");

  // Deleting the first anchor (now at 3) takes its thread, its registration and its object.
  InterfacePtr<ITextModelCmds> commands(model, IID_ITEXTMODELCMDS);
  // The new anchor at 0 moved "b" to 2 and the first anchor to 3, so two units from 2 take out
  // both.
  InterfacePtr<ICommand> erase(commands->DeleteCmd(2, 2));
  ASSERT_EQ(CmdUtils::ProcessCommand(erase), kSuccess);
  EXPECT_EQ(Text(model), "\uFEFFacd\rtwo\r");
  EXPECT_FALSE(db_->IsValidUID(object));
  EXPECT_FALSE(Register(model)->IsRegistered(object));
  EXPECT_TRUE(Register(model)->IsRegistered(second));
  // One undo step has to bring back the text, the object under its old UID, its thread and its
  // place in the register, which is before the second object and not at the end.
  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(Text(model), "\uFEFFab\uFEFFcd\rsecret\rtwo\r");
  EXPECT_TRUE(db_->IsValidUID(object));
  EXPECT_EQ(ThreadText(model, object), "secret\r");
  EXPECT_EQ(Register(model)->GetFollowingDictionary(object), second);

  // Copying the anchor copies the object and its thread, registered.
  std::shared_ptr<PasteData> copied;
  // The range is the anchor alone. The thread's text lies outside it and comes along because the
  // anchor's object owns it.
  ASSERT_EQ(model->CopyRange(3, 1, copied), kSuccess);
  ASSERT_EQ(model->Paste(0, copied), kSuccess);
  // The copy was pasted at 0, so its owned item is looked up there. With no item at 0 the UID
  // falls back to kInvalidUID and the next assertion stops the test before the UID is used.
  const UID copy = model->GetData().OwnedAt(0, kHiddenTextBoss) ? model->GetData().OwnedAt(0, kHiddenTextBoss)->uid : kInvalidUID;
  ASSERT_NE(copy, kInvalidUID);
  EXPECT_NE(copy, object);
  EXPECT_EQ(db_->GetClass(copy), kHiddenTextBoss);
  EXPECT_EQ(ThreadText(model, copy), "secret\r");
  EXPECT_TRUE(Register(model)->IsRegistered(copy));
  EXPECT_EQ(ThreadText(model, object), "secret\r");
}

TEST_F(HiddenText, AWholeThreadIsTakenOutAndPastedBackAtAThreadBoundary) {
  const UID story = text_.AddStory("ab");
  const UID object = AddHiddenText(story, 1, "kept");
  InterfacePtr<ITextModel> model = Model(story);
  int32 start = 0, length = 0;
  ASSERT_TRUE(model->GetStoryThreadSpan(object, 0, &start, &length));
  std::shared_ptr<PasteData> held;
  // The range is the full span with its terminator, which is what makes the held data a whole
  // thread. The anchor in the primary thread is not touched.
  ASSERT_EQ(RunInsideCommand(kInsideCommand, UIDList(UIDRef(db_, story)),
                             [&] { EXPECT_EQ(model->DeleteRange(start, length, &held), kSuccess); }),
            kSuccess);
  EXPECT_EQ(Text(model), "a\uFEFFb\r");
  EXPECT_TRUE(db_->IsValidUID(object)) << "removing the thread leaves its object";
  ASSERT_TRUE(held && held->IsWholeThread());
  // Index 1 lies between "a" and the anchor, in the middle of the primary thread.
  EXPECT_EQ(model->Paste(1, held), kFailure) << "a whole thread goes to a thread boundary only";
  // The refusal was expected, so the global error code is reset before the valid paste that
  // follows.
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
  // With the thread gone the story is "a", the anchor, "b" and "\r", so its length of 4 is the
  // boundary behind the primary thread. The thread finds its owner again under the same UID.
  ASSERT_EQ(model->Paste(model->TotalLength(), held), kSuccess);
  EXPECT_EQ(ThreadText(model, object), "kept\r");
  EXPECT_EQ(Text(model), "a\uFEFFb\rkept\r");
}

TEST_F(HiddenText, TakenOutTextArrivesInAnotherDocumentWithNewObjectsAndTheHooksSeeNoHostHold) {
  // "0123456789": the tag on [2, 5), an inline at 5, a hidden text at 7.
  const UID story = text_.AddStory("0123456789");
  text_.ApplyAttribute(story, 2, 3, TextFixture::Tag("story", 4).get());
  // The order of these insertions matters. The inline at 5 pushes the digit 5 to index 6, so
  // position 7 for the hidden text comes right after that digit.
  const UID inlineItem = text_.AddInline(story, 5, PMRect{0, 0, 20, 10});
  const UID hidden = AddHiddenText(story, 7, "note");
  InterfacePtr<ITextModel> model = Model(story);
  ASSERT_EQ(Text(model), "01234\uFFFC5\uFEFF6789\rnote\r");

  std::shared_ptr<PasteData> taken;
  // Eight units from 1 run from the digit 1 through the digit 6 and include both anchors, which
  // leaves "0789". The note's thread is outside the range but goes with its anchor.
  ASSERT_EQ(RunInsideCommand(kInsideCommand, UIDList(UIDRef(db_, story)),
                             [&] { EXPECT_EQ(model->DeleteRange(1, 8, &taken), kSuccess); }),
            kSuccess);
  EXPECT_EQ(Text(model), "0789\r");
  EXPECT_FALSE(model->GetStoryThreadSpan(hidden, 0, nullptr, nullptr));
  ASSERT_TRUE(taken);
  // The items are listed in the order of their anchors in the text: the inline at 5, then the
  // hidden text at 7.
  EXPECT_EQ(taken->GetItems(), (std::vector<UID>{inlineItem, hidden}));

  DocBuilder other;
  TextBuilder otherText(other);
  IDataBase* target = other.GetDataBase();
  const UID into = otherText.AddStory("XY");
  InterfacePtr<ITextModel> pasted = Model(into, target);
  // Cleared here so that the list holds nothing but what the next paste records.
  Hooks().pasteHolds.clear();
  ASSERT_EQ(pasted->Paste(1, taken), kSuccess);
  EXPECT_EQ(Hooks().pasteHolds, (std::vector<bool>{false})) << "a paste of paste data runs without host hold";
  // "X", eight pasted units, "Y" and the terminator make 11 units, so the note's thread starts at
  // 11 and has length 5 with its own terminator.
  EXPECT_EQ(Text(pasted), "X1234\uFFFC5\uFEFF6Y\rnote\r");

  const text::StoryData& data = pasted->GetData();
  // The text was cut from 1 and is pasted at 1, so its indexes are the same as in the source and
  // the tag is expected on 2 to 4 again. The comparison works both ways: a missing tag and a tag
  // that spread to its neighbours both fail.
  for (int32 i = 0; i < 9; ++i) {
    InterfacePtr<ITestTag> tag(
        static_cast<ITestTag*>(data.Strand(false).RunN(data.Strand(false).IndexAt(i)).overrides->QueryByClassID(kTagAttrBoss, kTagDataIID)));
    EXPECT_EQ(tag && tag->GetValue() == 4, i >= 2 && i < 5) << "index " << i;
  }
  const text::OwnedItem* inlineCopy = data.OwnedAt(5, kInlineBoss);
  const text::OwnedItem* hiddenCopy = data.OwnedAt(7, kHiddenTextBoss);
  ASSERT_TRUE(inlineCopy && hiddenCopy);
  EXPECT_TRUE(target->IsValidUID(inlineCopy->uid));
  EXPECT_EQ(target->GetClass(inlineCopy->uid), kInlineBoss);
  EXPECT_EQ(target->GetClass(hiddenCopy->uid), kHiddenTextBoss);
  int32 start = -1, length = 0;
  ASSERT_TRUE(pasted->GetStoryThreadSpan(hiddenCopy->uid, 0, &start, &length));
  EXPECT_EQ(start, 11);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(ThreadText(pasted, hiddenCopy->uid), "note\r");
  EXPECT_TRUE(Register(pasted)->IsRegistered(hiddenCopy->uid));

  // The copies belong to the paste's undo step.
  const UID hiddenInTarget = hiddenCopy->uid;
  // The UIDs are copied out because the pointers lead into the story's data, which the undo below
  // changes.
  const UID inlineInTarget = inlineCopy->uid;
  ASSERT_TRUE(fixture_.Undo(target));
  EXPECT_EQ(Text(pasted), "XY\r");
  EXPECT_FALSE(target->IsValidUID(hiddenInTarget));
  EXPECT_FALSE(target->IsValidUID(inlineInTarget));
  // Redo restores the objects under the UIDs they had before the undo, so the values saved above
  // can still be used.
  ASSERT_TRUE(fixture_.Redo(target));
  EXPECT_EQ(ThreadText(pasted, hiddenInTarget), "note\r");
  EXPECT_TRUE(target->IsValidUID(inlineInTarget));

  // Deleting the anchor in the target removes the thread and the object there.
  InterfacePtr<ITextModelCmds> commands(pasted, IID_ITEXTMODELCMDS);
  InterfacePtr<ICommand> erase(commands->DeleteCmd(7, 1));
  ASSERT_EQ(CmdUtils::ProcessCommand(erase), kSuccess);
  EXPECT_EQ(Text(pasted), "X1234\uFFFC56Y\r");
  EXPECT_FALSE(target->IsValidUID(hiddenInTarget));
}

TEST_F(HiddenText, ADuplicatedTextFramesStoryArrivesUnderHostHold) {
  const UID spread = doc_.GetSpreads().front();
  const UID frame = text_.AddTextFrame(spread, PMRect{0, 0, 100, 100});
  const UID story = text_.StoryOf(frame);
  text_.Insert(story, 0, "duplicated");
  // Cleared after the text is inserted, so that the expected single entry comes from the duplicate
  // command.
  Hooks().pasteHolds.clear();
  InterfacePtr<ICopyUtils> copy(UtilsBoss::QueryUtils<ICopyUtils>());
  InterfacePtr<ICommand> command(copy->CreateDuplicateCommand(UIDList(UIDRef(db_, frame)), {10, 10}, UIDRef(), kFalse));
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  EXPECT_EQ(Hooks().pasteHolds, (std::vector<bool>{true}));
  // After processing, the command's item list names the new frame, and the copied story is reached
  // through it.
  const UID copied = text_.StoryOf(command->GetItemList()->At(0));
  ASSERT_NE(copied, story);
  EXPECT_EQ(Text(Model(copied)), "duplicated\r");
}

TEST_F(HiddenText, TheRegisterIsSavedWithTheStoryAndAClaimBeyondItsDataFailsTheOpen) {
  const UID story = text_.AddStory("ab");
  const UID object = AddHiddenText(story, 1, "x");
  // A dump of all objects taken before saving; the reopened document has to give the same one.
  const std::string saved = ObjectsOf(*db_);
  const IDFile file = fixture_.File("hidden.hsdb");
  ASSERT_TRUE(doc_.WriteFile(file));
  UIDRef reopened;
  ASSERT_EQ(fixture_.Host()->GetDocuments().Open(file, false, &reopened), kSuccess);
  EXPECT_EQ(ObjectsOf(*reopened.GetDataBase()), saved);
  EXPECT_TRUE(Register(Model(story, reopened.GetDataBase()))->IsRegistered(object));

  // The register closes the stored text: its count, then one UID.
  std::vector<uchar> bytes;
  std::string error;
  ASSERT_TRUE(DocumentFile::ReadFromFile(file, bytes, error));
  DocumentFile::Contents contents;
  ASSERT_TRUE(DocumentFile::Read(bytes, contents, error)) << error;
  std::vector<uchar>& stored = contents.objects.at(story).chunks.at(kTextModelImpl);
  // A count of four bytes and one UID of four bytes end the data, so the count starts 8 bytes from
  // the end. Changing its first byte from 1 to 5 makes it claim more entries than the data hold.
  stored.at(stored.size() - 8) = 5;
  const IDFile damaged = fixture_.File("damaged.hsdb");
  ASSERT_TRUE(DocumentFile::WriteToFile(damaged, DocumentFile::Write(contents), error));
  UIDRef opened;
  // Opening must fail as a whole, and the message must name both the claimed and the actual
  // number.
  EXPECT_NE(fixture_.Host()->GetDocuments().Open(damaged, false, &opened), kSuccess);
  const std::string message = fixture_.Host()->GetCommands().GetErrorMessage().GetUTF8String();
  EXPECT_NE(message.find("claims 5 thread dictionaries, its data hold 1"), std::string::npos) << message;
  ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST(CopyContext, HoldsTheTargetWhileOpen) {
  TextFixture fixture;
  DocBuilder source, target;
  InterfacePtr<ICopyContext> context(GetExecutionContextSession(), IID_ICOPYCONTEXT);
  InterfacePtr<IHostCopyUtils> copier(UtilsBoss::QueryUtils<IHostCopyUtils>());
  ASSERT_TRUE(context && copier);
  // The hold applies to the database copied into; the source of the same copy is not held.
  context->BeginCopy(source.GetDataBase(), target.GetDataBase());
  EXPECT_TRUE(context->IsCopyingInto(target.GetDataBase()));
  EXPECT_TRUE(copier->IsHostHold(target.GetDataBase()));
  EXPECT_FALSE(copier->IsHostHold(source.GetDataBase()));
  context->EndCopy();
  EXPECT_FALSE(copier->IsHostHold(target.GetDataBase()));
  // An unmatched end is reported in the journal. The list below has one entry, so the matched
  // EndCopy logged nothing.
  context->EndCopy();
  EXPECT_EQ(fixture.Texts("copy"), (std::vector<std::string>{"copy context: end without a begin"}));
}

}  // namespace
}  // namespace texttest
