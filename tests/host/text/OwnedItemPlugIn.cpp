// The test owned item and its memento (see OwnedItemScript).

#include "TextTestPlugIn.h"

#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/database/IDataBase.h"
#include "host/documents/DocumentConstants.h"
#include "host/text/COwnedItem.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/journal/Journal.h"
#include "host/objects/ObjectModel.h"
#include "host/objects/UtilsBoss.h"
#include "host/scrap/IHostCopyUtils.h"
#include "host/testing/RunInsideCommand.h"
#include "host/text/IOwnedItemStrand.h"
#include "host/text/ITextModel.h"
#include "host/text/ITextModelCmds.h"
#include "host/text/ITextModelMemento.h"
#include "host/text/ITextStoryThreadDictRegister.h"
#include "host/text/PasteData.h"
#include "host/text/PasteDataXRefContext.h"

namespace texttest {

namespace {

// Implements a text item that owns a story thread, together with the memento that carries the item
// and its thread along when the anchoring text is cut, copied or pasted. CreateMemento gives the
// memento the item's reference. Copying or a keeping removal then fills held_, Transfer moves the
// reference to a copy in the target, and Restore pastes the held thread into the story that copy
// belongs to. The memento's operations and CreateDeleteCommand write their names to the journal,
// which lets tests check their order. AddThreadOwner builds the state that all this starts from.
constexpr ImplementationID kOwnedTestItemImpl{0x7E9D32};
constexpr ImplementationID kOwnedTestMementoImpl{0x7E9D33};

void NoteMementoCall(const std::string& operation) { Journal::Write("memento", operation); }

// Reaches the story through the item's own text model reference, and gives an empty pointer when
// the item does not answer IOwnedItem. After a transfer the item is the copy, so Restore depends
// on that copy already naming its new story.
InterfacePtr<ITextModel> AnchoringModelOf(const UIDRef& item) {
  InterfacePtr<IOwnedItem> owned(item, IID_IOWNEDITEM);
  return InterfacePtr<ITextModel>(owned ? owned->QueryTextModel() : nullptr);
}

InterfacePtr<ITextStoryThreadDictRegister> DictionaryRegisterOf(const InterfacePtr<ITextModel>& model) {
  return InterfacePtr<ITextStoryThreadDictRegister>(model, IID_ITEXTSTORYTHREADDICTREGISTER);
}

ICommand* ItemDeleteCommand(const UIDRef& item) {
  ICommand* command = CmdUtils::CreateCommand(kDeleteUIDsCmdBoss);
  if (command) command->SetItemList(UIDList(item));
  return command;
}

class OwnedTestMemento final : public CPMUnknown<ITextModelMemento> {
public:
  explicit OwnedTestMemento(IPMUnknown* boss) : CPMUnknown(boss) {}
  void SetItem(const UIDRef& item) { item_ = item; }

  UID GetOwnedItemUID() const override { return item_.GetUID(); }

  // The thread goes at once, but the object's deletion is only queued for the caller to process.
  // The object has to live until then, because RemoveThread finds the model through it.
  ErrorCode RemoveAndDelete(std::vector<InterfacePtr<ICommand>>& commands) override {
    NoteMementoCall("RemoveAndDelete");
    const ErrorCode code = RemoveThread(false);
    commands.emplace_back(ItemDeleteCommand(item_));
    return code;
  }

  ErrorCode RemoveKeeping() override {
    NoteMementoCall("RemoveKeeping");
    return RemoveThread(true);
  }

  ErrorCode Copy() override {
    NoteMementoCall("Copy");
    InterfacePtr<ITextModel> model = AnchoringModelOf(item_);
    int32 start = 0, length = 0;
    if (!model || !model->GetStoryThreadSpan(item_.GetUID(), 0, &start, &length)) return kFailure;
    // Records that item_ still names the original object, so that the next Transfer makes a copy
    // of it.
    copyPending_ = true;
    return model->CopyRange(start, length, held_);
  }

  ErrorCode Transfer(PasteDataXRefContext& context) override {
    NoteMementoCall("Transfer");
    if (copyPending_) {
      InterfacePtr<IHostCopyUtils> copier(UtilsBoss::QueryUtils<IHostCopyUtils>());
      IDataBase* target = context.GetDestination().GetDataBase();
      const UID copy = copier->CopyObjectIntoDatabase(item_.GetDataBase(), item_.GetUID(), target);
      if (copy == kInvalidUID) return kFailure;
      // The mapping needs the original's UID, so it is added before item_ is switched to the copy.
      // From then on Restore registers and fills the copy, and the cleared flag keeps another
      // Transfer from copying it again.
      context.AddMapping(item_.GetUID(), copy);
      item_ = UIDRef(target, copy);
      copyPending_ = false;
    }
    return held_ ? held_->TransferTo(context) : kFailure;
  }

  // The item is registered first because the insertion point depends on which dictionary follows
  // it in the register. With none following, the thread goes to the end: in a story of nine units
  // it starts at 9. The held text serves one call only, and a second one fails at the check of
  // held_.
  ErrorCode Restore() override {
    NoteMementoCall("Restore");
    InterfacePtr<ITextModel> model = AnchoringModelOf(item_);
    InterfacePtr<ITextStoryThreadDictRegister> dictionaries = DictionaryRegisterOf(model);
    if (!dictionaries) return kFailure;
    dictionaries->AddDictionary(item_.GetUID());
    if (!held_) return kFailure;
    // In front of the threads of the dictionary that follows, else at the end.
    int32 at = model->TotalLength();
    const UID following = dictionaries->GetFollowingDictionary(item_.GetUID());
    int32 start = 0;
    if (following != kInvalidUID && model->GetStoryThreadSpan(following, 0, &start, nullptr)) at = start;
    const ErrorCode code = model->Paste(at, held_);
    held_.reset();
    return code;
  }

private:
  // With keep set, the deleted text lands in held_ for a later Restore. An item without a thread
  // is no error and is just unregistered. If the deletion fails, the early return leaves the item
  // registered along with its thread.
  ErrorCode RemoveThread(bool keep) {
    InterfacePtr<ITextModel> model = AnchoringModelOf(item_);
    if (!model) return kFailure;
    int32 start = 0, length = 0;
    if (model->GetStoryThreadSpan(item_.GetUID(), 0, &start, &length)) {
      const ErrorCode code = model->DeleteRange(start, length, keep ? &held_ : nullptr);
      if (code != kSuccess) return code;
    }
    if (InterfacePtr<ITextStoryThreadDictRegister> dictionaries = DictionaryRegisterOf(model)) dictionaries->RemoveDictionary(item_.GetUID());
    return kSuccess;
  }

  UIDRef item_;
  bool copyPending_ = false;
  std::shared_ptr<PasteData> held_;
};

class OwnedTestItem final : public COwnedItem {
public:
  explicit OwnedTestItem(IPMUnknown* boss) : COwnedItem(boss) {}

  ICommand* CreateDeleteCommand() override {
    NoteMementoCall("CreateDeleteCommand");
    return ItemDeleteCommand(GetUIDRef());
  }
  ITextModelMemento* CreateMemento() override {
    if (!OwnedItems().mementos) return nullptr;
    auto* memento = CreateObject2<ITextModelMemento>(kOwnedTestMementoBoss, IID_ITEXTMODELMEMENTO);
    // The cast relies on the memento boss being bound to OwnedTestMemento for this interface, as
    // AddOwnedItemBosses does. Binding another implementation there would make it invalid.
    if (memento) static_cast<OwnedTestMemento*>(memento)->SetItem(GetUIDRef());
    return memento;
  }
  // One unit, matching the single anchor character that AddThreadOwner inserts.
  int32 GetAnchorLength() const override { return 1; }
};

}  // namespace

// One script shared by the whole process and made on first use, so a switch set by a test is seen
// by the items at their next call.
OwnedItemScript& OwnedItems() {
  static OwnedItemScript script;
  return script;
}

// Gives the new object's UID, or kInvalidUID if the anchor, the thread or the surrounding command
// fails. The anchor character goes in first, since the strand entry is recorded at its position.
// The end of the story is measured after that: "abcd" with its return has 5 units, the anchor
// makes 6, and the thread therefore starts at 6.
UID AddThreadOwner(IDataBase* db, UID story, int32 position, ClassID objectClass, const std::string& content) {
  UID object = kInvalidUID;
  const ErrorCode made = RunInsideCommand(ClassID{0xF0C}, UIDList(UIDRef(db, story)), [&] {
    InterfacePtr<ITextModel> model(UIDRef(db, story), IID_ITEXTMODEL);
    InterfacePtr<ITextModelCmds> commands(model, IID_ITEXTMODELCMDS);
    InterfacePtr<ICommand> anchor(
        commands->InsertCmd(position, std::make_shared<WideString>(std::u16string(1, kTextChar_ZeroWidthNonBreak))));
    if (CmdUtils::ProcessCommand(anchor) != kSuccess) return;
    object = db->NewUID(objectClass);
    InterfacePtr<IOwnedItemStrand> owned(static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    owned->SetOwnedUID(position, object, objectClass);
    // Classes that do not answer IOwnedItem skip this step and still get their dictionary and
    // thread.
    if (InterfacePtr<IOwnedItem> item{UIDRef(db, object), IID_IOWNEDITEM}) item->SetTextModelUID(story);
    DictionaryRegisterOf(model)->AddDictionary(object);
    if (model->InsertStoryThread(model->TotalLength(), object, 0, WideString(PMString(content).GetWString())) != kSuccess)
      object = kInvalidUID;
  });
  return made == kSuccess ? object : kInvalidUID;
}

void AddOwnedItemBosses(PlugInResources& resources) {
  resources.bosses.push_back({kOwnedTestBoss, {{IID_IOWNEDITEM, kOwnedTestItemImpl}}});
  resources.bosses.push_back({kOwnedTestMementoBoss, {{IID_ITEXTMODELMEMENTO, kOwnedTestMementoImpl}}});
}

HS_REGISTER_PERSISTENT_IMPLEMENTATION(OwnedTestItem, kOwnedTestItemImpl);
HS_REGISTER_IMPLEMENTATION(OwnedTestMemento, kOwnedTestMementoImpl);

}  // namespace texttest
