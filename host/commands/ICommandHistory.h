#pragma once
// The undo history of the session's command processor.

#include "host/base/UIDRef.h"
#include "host/database/IDataBase.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

// Undo steps are kept per database: a step belongs to the database of the first object it
// changed (preference commands make steps of the session database).
class ICommandHistory : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICOMMANDHISTORY;

  // True for every open database.
  virtual bool16 HasHistory(IDataBase* db) const = 0;
  virtual int32 GetUndoStepCount(IDataBase* db) const = 0;
  virtual int32 GetRedoStepCount(IDataBase* db) const = 0;
  virtual bool16 CanUndo(IDataBase* db) const = 0;
  virtual bool16 CanRedo(IDataBase* db) const = 0;
  // Undoes n steps (as many as there are, at most) of the database of the reference.
  virtual void UndoSteps(int32 n, const UIDRef& dbRef) = 0;
  void UndoSteps(int32 n, IDataBase* db) { UndoSteps(n, UIDRef(db, db ? db->GetRootUID() : kInvalidUID)); }
  // Closes the steps made so far; journaled, nothing else.
  virtual void CloseSteps(IDataBase* db) = 0;
  virtual bool16 Undo(IDataBase* db) = 0;
  virtual bool16 Redo(IDataBase* db) = 0;
};

}  // namespace hs
