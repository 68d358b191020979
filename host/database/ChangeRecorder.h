#pragma once
// The receiver of the changes made to databases, for undo.

#include "host/base/HostIDs.h"
#include "host/base/HostTypes.h"
#include "host/database/RecordedEdit.h"

namespace hs {

class DataBase;

// The command processor records the state of what a step changes. The databases call it before
// an implementation's first change (PreDirty), after an object's creation and before its
// deletion; the recorder decides whether a step is being recorded. An implementation that records
// its edits itself calls WillEdit instead of WillChange before each edit: the recorder asks the
// maker for a record only when the step has not kept the implementation's whole state already.
class ChangeRecorder {
public:
  virtual ~ChangeRecorder() = default;
  virtual void WillChange(DataBase& db, UID uid, ImplementationID impl, bool snapshotFunction) = 0;
  virtual void WillEdit(DataBase& db, UID uid, ImplementationID impl, const RecordedEditMaker& edit) = 0;
  virtual void DidCreate(DataBase& db, UID uid) = 0;
  virtual void WillDelete(DataBase& db, UID uid) = 0;
};

}  // namespace hs
