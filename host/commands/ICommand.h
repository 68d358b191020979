#pragma once
// A host command.

#include "host/base/PMString.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// A command boss: made by class with CmdUtils::CreateCommand, given its item list and the values
// of its data interfaces, run with CmdUtils::ProcessCommand. The host calls Do, then DoNotify,
// and CreateName when it needs the name; plug-ins derive their commands from Command.
class ICommand : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMMAND;

  enum CommandState : int32 { kNotDone = 0, kDone = 2 };
  enum Undoability : int32 { kRegularUndo = 0, kAutoUndo = 1 };
  // Predefined targets. The default target is the root (the document) of the item list's database.
  enum Target : int32 { kDefaultTarget = 0, kSessionWorkspaceTarget = 1 };

  virtual void SetItemList(const UIDList& items) = 0;
  // Null while no list was set.
  virtual const UIDList* GetItemList() const = 0;
  virtual void SetTarget(Target target) = 0;
  virtual void SetTarget(const UIDRef& target) = 0;
  // Resolves the target (the host calls it before Do).
  virtual void SetUpTarget() = 0;
  // The resolved target; null before SetUpTarget or when there is none.
  virtual UIDRef GetTarget() const = 0;
  // The name (CreateName's result, or what SetName gave); empty before the host asked for it.
  virtual PMString GetName() const = 0;
  virtual void SetName(const PMString& name) = 0;
  virtual Undoability GetUndoability() const = 0;
  virtual void SetUndoability(Undoability undoability) = 0;
  // kNotDone before the command ran, kDone after.
  virtual CommandState GetCommandState() const = 0;
  virtual void SetCommandState(CommandState state) = 0;

  // The command's own steps, called by the host.
  virtual void Do() = 0;
  virtual void DoNotify() = 0;
  // A new string the host takes over, or null.
  virtual PMString* CreateName() = 0;
};

}  // namespace hs
