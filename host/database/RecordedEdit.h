#pragma once
// An undo record of one change of an implementation's state, kept as the change itself rather
// than as the state's bytes.

#include "host/base/HostIDs.h"

#include <functional>
#include <memory>

namespace hs {

class DataBase;

// Knows how to take one change of an implementation back and how to make it again, from the
// state just after it (Undo) and just before it (Redo). An implementation whose state is large
// (a story's text) records its edits this way, so that what undo keeps grows with the edit, not
// with the state. Undo and Redo reach the live object through the database and the UID and change
// it as any change is made (PreDirty included: nothing is recorded while undo or redo runs).
class RecordedEdit {
public:
  virtual ~RecordedEdit() = default;
  virtual void Undo(DataBase& db, UID uid) = 0;
  virtual void Redo(DataBase& db, UID uid) = 0;
};

// Makes the record of an edit about to be made; called only when the edit is to be recorded.
using RecordedEditMaker = std::function<std::unique_ptr<RecordedEdit>()>;

}  // namespace hs
