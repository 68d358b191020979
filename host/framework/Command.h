#pragma once
// The base of command implementations.

#include "host/commands/ICommand.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Keeps what the host and the caller set on a command (item list, target, name, state);
// subclasses implement Do and, as needed, DoNotify and CreateName. The default target is the root
// of the item list's database; kSessionWorkspaceTarget is the session workspace.
class Command : public CPMUnknown<ICommand> {
public:
  explicit Command(IPMUnknown* boss) : CPMUnknown(boss) {}

  void SetItemList(const UIDList& items) override;
  const UIDList* GetItemList() const override { return hasItems_ ? &items_ : nullptr; }
  void SetTarget(Target target) override { targetKind_ = target; }
  void SetTarget(const UIDRef& target) override { explicitTarget_ = target; }
  void SetUpTarget() override;
  UIDRef GetTarget() const override { return target_; }
  PMString GetName() const override { return name_; }
  void SetName(const PMString& name) override { name_ = name; }
  Undoability GetUndoability() const override { return undoability_; }
  void SetUndoability(Undoability undoability) override { undoability_ = undoability; }
  CommandState GetCommandState() const override { return state_; }
  void SetCommandState(CommandState state) override { state_ = state; }

  void DoNotify() override {}
  PMString* CreateName() override { return nullptr; }

private:
  UIDList items_;
  bool hasItems_ = false;
  Target targetKind_ = kDefaultTarget;
  UIDRef explicitTarget_;
  UIDRef target_;
  PMString name_;
  Undoability undoability_ = kRegularUndo;
  CommandState state_ = kNotDone;
};

}  // namespace hs
