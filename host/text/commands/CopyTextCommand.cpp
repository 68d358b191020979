// The copy-text command (0x21F): replaces the destination range (0x101E) of the story in its item
// list by a copy of the source range (0x1015) of the source story (0x1004, in the same document),
// with exactly the copied runs, plug-in attributes included, and copies of the owned items the
// range anchors (inline frames, tables, footnotes with their threads).

#include "host/commands/CommandProcessor.h"
#include "host/commands/data/IUIDData.h"
#include "host/database/IDataBase.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/detail/LayoutModel.h"
#include "host/notify/ISubject.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/IRangeData.h"
#include "host/text/ITextModel.h"
#include "host/text/commands/ITextEditCmdData.h"
#include "host/text/detail/OwnedObjects.h"

namespace hs {

namespace {

class RangeData final : public CPMUnknown<IRangeData> {
public:
  explicit RangeData(IPMUnknown* boss) : CPMUnknown(boss) {}
  void Set(int32 start, int32 end) override {
    start_ = start;
    end_ = end;
  }
  int32 GetStart() const override { return start_; }
  int32 GetEnd() const override { return end_; }

private:
  int32 start_ = 0;
  int32 end_ = 0;
};

class CopyTextCommand final : public Command {
public:
  explicit CopyTextCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    const UIDList* items = GetItemList();
    InterfacePtr<IUIDData> source(this, IID_IUIDDATA);
    InterfacePtr<IRangeData> from(this, IID_ISOURCERANGEDATA);
    InterfacePtr<IRangeData> to(this, IID_IDESTRANGEDATA);
    const UIDRef destination = items && items->Length() > 0 ? items->GetRef(0) : UIDRef();
    InterfacePtr<ITextModel> target(destination, IID_ITEXTMODEL);
    InterfacePtr<ITextModel> origin(source ? source->GetRef() : UIDRef(), IID_ITEXTMODEL);
    if (!target || !origin || !from || !to || source->GetRef().GetDataBase() != destination.GetDataBase()) {
      layout::Refuse("copy text: the source or the destination is not a story of the document");
      return;
    }
    const int32 length = from->GetLength();
    if (length < 0 || !origin->GetData().IsEditable(from->GetStart(), length) ||
        !target->GetData().IsEditable(to->GetStart(), to->GetLength()) || to->GetLength() < 0) {
      layout::Refuse("copy text: a range lies outside its story");
      return;
    }
    // The source as it was before the destination range goes (the stories may be one).
    const text::StoryData copied = origin->GetData();
    IDataBase* db = destination.GetDataBase();
    text::DeleteOwnedObjects(db, target->EditData().Erase(to->GetStart(), to->GetLength()));
    text::CopyText(db, copied, from->GetStart(), length, destination.GetUID(), to->GetStart());
    InterfacePtr<ISubject> subject(target, IID_ISUBJECT);
    if (subject) subject->ModelChange(kCopyTextCmdBoss, IID_ITEXTMODEL_STORY, this);
    CommandProcessor::Running()->RepeatUpdateOnUndo(destination, kCopyTextCmdBoss, IID_ITEXTMODEL_STORY);
  }

  PMString* CreateName() override { return new PMString("Copy Text"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(RangeData, kRangeDataImpl);
HS_REGISTER_IMPLEMENTATION(RangeData, kDestRangeDataImpl);
HS_REGISTER_IMPLEMENTATION(CopyTextCommand, kCopyTextCmdImpl);

}  // namespace hs
