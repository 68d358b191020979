// Owned items that look after themselves (IOwnedItem): the host asks their mementos and delete
// commands when text holding their anchors is deleted, taken out, copied and pasted.

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IOwnedItem.h"
#include "host/text/IParcelList.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextStoryThreadDictRegister.h"
#include "host/text/PasteData.h"
#include "host/text/detail/StoryData.h"

#include <gtest/gtest.h>

namespace texttest {
namespace {

// Edits text that holds anchors of thread-owning items, then checks the text, the thread register,
// the objects in the database and the calls the items received. Calls are read from the journal,
// and reading empties it, so an expectation covers only what happened since the previous read.
// Undo and redo are judged by comparing descriptions of the database's objects taken before and
// after. A final test steps parcel iterators and needs no document.
constexpr ClassID kOwnedItemEditCommand{0xF0C};

class OwnedItemFixture : public ::testing::Test {
protected:
  OwnedItemFixture() : text_(doc_), db_(doc_.GetDataBase()) {}

  static InterfacePtr<ITextModel> Model(IDataBase* db, UID story) { return InterfacePtr<ITextModel>(UIDRef(db, story), IID_ITEXTMODEL); }
  static std::string Text(const InterfacePtr<ITextModel>& model) {
    return model->GetText(0, model->TotalLength()).GetUTF8String();
  }
  // The text of the item's thread 0 with its closing return, or an empty string if the item has no
  // such thread. An existing but empty thread can therefore be told from none.
  static std::string ThreadText(const InterfacePtr<ITextModel>& model, UID item) {
    int32 start = -1, length = 0;
    if (!model->GetStoryThreadSpan(item, 0, &start, &length)) return {};
    return model->GetText(start, length).GetUTF8String();
  }
  static bool Registered(const InterfacePtr<ITextModel>& model, UID item) {
    return InterfacePtr<ITextStoryThreadDictRegister>(model, IID_ITEXTSTORYTHREADDICTREGISTER)->IsRegistered(item);
  }
  // The item recorded at the position (kInvalidUID for none).
  static UID ItemAt(const InterfacePtr<ITextModel>& model, int32 position) {
    // Asks by class, so an inline anchored at the same position does not count as a test item.
    const text::OwnedItem* item = model->GetData().OwnedAt(position, kOwnedTestBoss);
    return item ? item->uid : kInvalidUID;
  }
  UID AddItem(UID story, int32 position, const std::string& content) {
    return AddThreadOwner(db_, story, position, kOwnedTestBoss, content);
  }
  // Reading clears the whole journal. Some tests call this only to drop the entries made while
  // building the story.
  std::vector<std::string> Calls() {
    std::vector<std::string> calls = fixture_.Texts("memento");
    fixture_.Host().GetJournal().Clear();
    return calls;
  }

  // The order matters: text_ and db_ are initialised from doc_, which in turn needs the fixture to
  // exist.
  TextFixture fixture_;
  DocBuilder doc_;
  TextBuilder text_;
  IDataBase* db_;
};

// Deleting the anchor: with a memento it removes the thread and gives the delete command; without
// one the item's own delete command runs. Either way one undo step puts everything back.
class OwnedItemDeletion : public OwnedItemFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(OwnedItemDeletion, RemovesThreadAndObjectInOneUndoStep) {
  // Set before the deletion, because the item consults the switch when the host asks it for a
  // memento.
  OwnedItems().mementos = GetParam();
  const UID story = text_.AddStory("abcd");
  const UID item = AddItem(story, 2, "kept");
  InterfacePtr<ITextModel> model = Model(db_, story);
  InterfacePtr<IOwnedItem> owned(UIDRef(db_, item), IID_IOWNEDITEM);
  EXPECT_EQ(owned->GetTextIndex(), 2);
  EXPECT_EQ(owned->GetTextModelUID(), story);
  const std::string before = ObjectsOf(*db_);
  // Lets go of the item's interface, so the test holds nothing on the object while the command
  // deletes it.
  owned.reset();
  Calls();

  // The story reads a, b, anchor, c, d, return. Three units from position 1 take b, the anchor and
  // c, which leaves "ad" and the return. The thread behind it has to go as well, though it lies
  // outside the deleted range.
  InterfacePtr<ICommand> erase(InterfacePtr<ITextModelCmds>(model, IID_ITEXTMODELCMDS)->DeleteCmd(1, 3));
  ASSERT_EQ(CmdUtils::ProcessCommand(erase), kSuccess);
  EXPECT_EQ(Text(model), "ad\r");
  EXPECT_FALSE(db_->IsValidUID(item));
  EXPECT_FALSE(Registered(model, item));
  EXPECT_EQ(Calls(), GetParam() ? std::vector<std::string>{"RemoveAndDelete"} : std::vector<std::string>{"CreateDeleteCommand"});

  ASSERT_TRUE(fixture_.Undo(db_));
  EXPECT_EQ(ObjectsOf(*db_), before);
  // Looked up by the old UID, so undo must bring back the same object and not a new one like it.
  EXPECT_EQ(ThreadText(model, item), "kept\r");
  ASSERT_TRUE(fixture_.Redo(db_));
  EXPECT_EQ(Text(model), "ad\r");
  EXPECT_FALSE(db_->IsValidUID(item));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutMemento, OwnedItemDeletion, ::testing::Bool());

// Follows one cut through two pastes. The first is served by the memento, then undone, redone and
// undone again; the second has to work from the same data without it.
TEST_F(OwnedItemFixture, CutTextArrivesInAnotherDocumentThroughTheMementoAndAgainAfterUndo) {
  const UID story = text_.AddStory("0123456789");
  const UID inlineItem = text_.AddInline(story, 3, PMRect{0, 0, 20, 10});
  const UID item = AddItem(story, 6, "note");
  InterfacePtr<ITextModel> model = Model(db_, story);
  ASSERT_EQ(Text(model), "012\uFFFC34\uFEFF56789\rnote\r");
  Calls();

  std::shared_ptr<PasteData> taken;
  // Six units from position 2 take 2, the inline, 3, 4, the item's anchor and 5, so "01" and
  // "6789" remain. DeleteRange is called directly on the model, hence the surrounding command.
  ASSERT_EQ(RunInsideCommand(kOwnedItemEditCommand, UIDList(UIDRef(db_, story)),
                             [&] { EXPECT_EQ(model->DeleteRange(2, 6, &taken), kSuccess); }),
            kSuccess);
  EXPECT_EQ(Text(model), "016789\r");
  // Copy comes first because it reads the thread from the story, and RemoveKeeping then takes that
  // thread away.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Copy", "RemoveKeeping"}));
  EXPECT_FALSE(Registered(model, item));

  DocBuilder other;
  TextBuilder otherText(other);
  IDataBase* target = other.GetDataBase();
  const UID into = otherText.AddStory("XY");
  InterfacePtr<ITextModel> pasted = Model(target, into);
  // Taken before the paste, as the state that undo has to return to.
  const std::string empty = ObjectsOf(*target);
  ASSERT_EQ(pasted->Paste(1, taken), kSuccess);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Transfer", "Restore"}));
  EXPECT_EQ(Text(pasted), "X2\uFFFC34\uFEFF5Y\rnote\r");
  // In the cut text the inline was at 1 and the anchor at 4. Pasted at position 1, they stand at 2
  // and 5.
  const UID copy = ItemAt(pasted, 5);
  ASSERT_NE(copy, kInvalidUID);
  EXPECT_EQ(target->GetClass(copy), kOwnedTestBoss);
  EXPECT_TRUE(Registered(pasted, copy));
  InterfacePtr<IOwnedItem> owned(UIDRef(target, copy), IID_IOWNEDITEM);
  EXPECT_EQ(owned->GetTextIndex(), 5);
  EXPECT_EQ(owned->GetTextModelUID(), into);
  owned.reset();
  int32 start = -1, length = 0;
  ASSERT_TRUE(pasted->GetStoryThreadSpan(copy, 0, &start, &length));
  // X, the six pasted units, Y and the return make nine, so the thread starts at 9. Its length of
  // 5 is "note" and its return.
  EXPECT_EQ(start, 9);
  EXPECT_EQ(length, 5);
  const UID inlineCopy = pasted->GetData().OwnedAt(2, kInlineBoss) ? pasted->GetData().OwnedAt(2, kInlineBoss)->uid : kInvalidUID;
  EXPECT_TRUE(target->IsValidUID(inlineCopy));
  const std::string full = ObjectsOf(*target);

  ASSERT_TRUE(fixture_.Undo(target));
  EXPECT_EQ(ObjectsOf(*target), empty);
  ASSERT_TRUE(fixture_.Redo(target));
  EXPECT_EQ(ObjectsOf(*target), full);
  // Returns the target to its state before the paste, so the second paste starts from the same
  // "XY" and can be expected to give the same text.
  ASSERT_TRUE(fixture_.Undo(target));

  // The memento served the first paste; pasting the same data again copies the objects the
  // host's way, from the originals (the copies of the first paste are gone).
  ASSERT_EQ(pasted->Paste(1, taken), kSuccess);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Text(pasted), "X2\uFFFC34\uFEFF5Y\rnote\r");
  const UID again = ItemAt(pasted, 5);
  ASSERT_TRUE(again != kInvalidUID && target->IsValidUID(again));
  EXPECT_EQ(ThreadText(pasted, again), "note\r");
  EXPECT_TRUE(Registered(pasted, again));
  const text::OwnedItem* inlineAgain = pasted->GetData().OwnedAt(2, kInlineBoss);
  ASSERT_TRUE(inlineAgain);
  EXPECT_TRUE(target->IsValidUID(inlineAgain->uid));
  EXPECT_NE(inlineAgain->uid, inlineItem);
}

// Copies within one document, where the original stays in place. The data takes in just the anchor
// at 1, yet each paste must also bring a thread of its own.
TEST_F(OwnedItemFixture, CopiedTextPastedTwiceCopiesTheObjectOnceThroughTheMemento) {
  const UID story = text_.AddStory("abc");
  const UID item = AddItem(story, 1, "t");
  InterfacePtr<ITextModel> model = Model(db_, story);
  std::shared_ptr<PasteData> copied;
  ASSERT_EQ(model->CopyRange(1, 1, copied), kSuccess);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Copy"}));

  ASSERT_EQ(model->Paste(0, copied), kSuccess);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Transfer", "Restore"}));
  ASSERT_EQ(model->Paste(0, copied), kSuccess);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Text(model), "\uFEFF\uFEFFa\uFEFFbc\rt\rt\rt\r");
  // Each paste at 0 pushes the earlier anchors back by one. The original moves from 1 to 3, behind
  // the two new anchors and the a, and its UID must still be the one found there.
  const std::vector<UID> items{ItemAt(model, 0), ItemAt(model, 1), ItemAt(model, 3)};
  EXPECT_EQ(items[2], item);
  for (UID each : items) {
    EXPECT_TRUE(db_->IsValidUID(each));
    EXPECT_EQ(ThreadText(model, each), "t\r");
    EXPECT_TRUE(Registered(model, each));
  }
  // Three different objects are required; sharing one between two anchors would still pass the
  // thread checks in the loop.
  EXPECT_NE(items[0], items[1]);
  EXPECT_NE(items[0], item);
  EXPECT_NE(items[1], item);
}

// An iterator helper over parcels keyed 10, 20, 30 (as a parcel list makes them).
class KeyedHelper final : public IParcelList::const_iterator_helper {
public:
  explicit KeyedHelper(int32 position) : position_(position) {}
  // Positions 0, 1 and 2 give 10, 20 and 30. Any other position, also one below zero, gives the
  // default key, which is invalid.
  ParcelKey GetKey() const override { return position_ >= 0 && position_ < 3 ? ParcelKey(10 * (position_ + 1)) : ParcelKey(); }
  bool16 IsDone() const override { return position_ >= 3; }
  void Next() override { ++position_; }
  void Previous() override { --position_; }
  // The clone starts at the same position and then moves by itself, which is what makes a copied
  // iterator independent.
  const_iterator_helper* Clone() const override { return new KeyedHelper(position_); }

private:
  int32 position_;
};

TEST(ParcelListIterator, StepsByItsHelperAndACopyStepsOnItsOwn) {
  // Position 3 is one past the last parcel, so this iterator stands on the invalid key. The loop
  // below stops when its own helper reaches that key, although the two helpers are different
  // objects.
  const IParcelList::const_iterator end(new KeyedHelper(3));
  std::vector<int32> keys;
  for (IParcelList::const_iterator it(new KeyedHelper(0)); !(it == end); ++it) keys.push_back((*it).Get());
  EXPECT_EQ(keys, (std::vector<int32>{10, 20, 30}));

  IParcelList::const_iterator first(new KeyedHelper(0));
  IParcelList::const_iterator copy = first;
  // If both iterators shared one helper, this step would also move first, and it would read 20.
  ++copy;
  EXPECT_EQ((*first).Get(), 10) << "the copy has a helper of its own";
  EXPECT_EQ((*copy).Get(), 20);
  --copy;
  // Back at position 0 the two are equal again through their keys, each still with its own helper.
  EXPECT_TRUE(copy == first);
  // An empty list: begin stands on the invalid key, as end does.
  EXPECT_TRUE(IParcelList::const_iterator(new KeyedHelper(3)) == IParcelList::const_iterator());
  EXPECT_FALSE(ParcelKey().IsValid());
}

}  // namespace
}  // namespace texttest
