// The anchor command (0x20A): makes the page item of its UID data (0x1004) the content of a new
// inline anchored at its range (0x1015) of the story in its item list: the range is replaced by
// U+FFFC (an empty range inserts it) and the story records the inline there.

#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IAnchoredItem.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/detail/OwnedObjects.h"
#include "host/text/detail/StoryData.h"

namespace hs {

namespace {

class AnchorCommand final : public Command {
public:
  explicit AnchorCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<ITextModel> model(items && items->Length() > 0 ? items->GetRef(0) : UIDRef(), IID_ITEXTMODEL);
    InterfacePtr<IUIDData> item(this, IID_IUIDDATA);
    InterfacePtr<IRangeData> range(this, IID_ISOURCERANGEDATA);
    IDataBase* db = items ? items->GetDataBase() : nullptr;
    if (!model || !item || !range || item->GetDataBase() != db || !db->IsValidUID(item->GetUID()) ||
        range->GetLength() < 0 || !model->GetData().IsEditable(range->GetStart(), range->GetLength())) {
      layout::Refuse("anchor: needs a story, a range of its text and a page item of its document");
      return;
    }
    const UID anchored = layout::NewObject(db, kInlineBoss);
    if (anchored == kInvalidUID) {
      layout::Refuse("anchor: cannot make the inline");
      return;
    }
    layout::Detach(db, item->GetUID());
    layout::AddChild(db, anchored, item->GetUID());
    const std::u16string anchor(1, kTextChar_ObjectReplacement);
    text::StoryData& story = model->EditData();
    if (range->GetLength() > 0) {
      text::DeleteOwnedObjects(db, story.Replace(range->GetStart(), range->GetLength(), anchor));
    } else {
      story.Insert(range->GetStart(), anchor);
    }
    story.SetOwned(range->GetStart(), kInlineBoss, anchored);
    InterfacePtr<IAnchoredItem>(UIDRef(db, anchored), IID_IANCHOREDITEM)->SetStoryUID(items->At(0));
    InterfacePtr<ISubject> subject(model, IID_ISUBJECT);
    if (subject) subject->ModelChange(kAnchorCmdBoss, IID_ITEXTMODEL_STORY, this);
  }

  PMString* CreateName() override { return new PMString("Anchor Object"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(AnchorCommand, kAnchorCmdImpl);

}  // namespace hs
