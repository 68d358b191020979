// The items-added command (0x2C19): run nested inside every operation that brings page items into
// a document's hierarchy, with the new items as its item list. It broadcasts protocol 0x2C2A on
// the document's subject: regularly as it runs (state 0) and once done (state 2), and lazily after
// the outermost command; the lazy broadcast is not delivered again after undo and redo.

#include "host/commands/CommandProcessor.h"
#include "host/framework/Command.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/layout/LayoutIDs.h"
#include "host/notify/Subject.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

namespace {

class ItemsAddedCommand final : public Command {
public:
  explicit ItemsAddedCommand(IPMUnknown* boss) : Command(boss) {}

  void Do() override {
    InterfacePtr<ISubject> subject(GetTarget(), IID_ISUBJECT);
    if (subject) subject->Change(kItemsAddedCmdBoss, IID_IITEMSADDED, static_cast<ICommand*>(this));
  }

  void DoNotify() override {
    InterfacePtr<ISubject> subject(GetTarget(), IID_ISUBJECT);
    if (!subject) return;
    SetCommandState(kDone);
    subject->Change(kItemsAddedCmdBoss, IID_IITEMSADDED, static_cast<ICommand*>(this));
    CommandProcessor::Running()->QueueLazy(static_cast<Subject*>(subject.get()), kItemsAddedCmdBoss, IID_IITEMSADDED, nullptr,
                                         false);
  }

  PMString* CreateName() override { return new PMString("Items Added"); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(ItemsAddedCommand, kItemsAddedCmdImpl);

}  // namespace hs
