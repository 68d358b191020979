#pragma once
// One step of the undo history.

#include "host/base/HostIDs.h"
#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/database/ObjectState.h"

#include <functional>
#include <memory>
#include <vector>

namespace hs {

class DataBase;
class ISubject;
class LazyNotificationData;

// What one outermost command or sequence changed, in order, and the lazy broadcasts it made.
// A change record holds the state before the step (and, once undone, the state after it):
// the bytes of an implementation (its ReadWrite, or its snapshot function), or a whole object for
// a creation or deletion.
struct UndoStep {
  struct Change {
    enum class Kind { kImplementation, kCreated, kDeleted };
    Kind kind;
    DataBase* db;
    UID uid;
    ImplementationID impl;
    bool snapshotFunction = false;
    std::vector<uchar> before;
    std::vector<uchar> after;
    ObjectState object;
  };

  // A lazy broadcast: its subject (by UID reference, or held when the subject has no UID), its
  // change and protocol, and the data the broadcaster handed over (owned; deleted with the
  // broadcast, any exception of its destructor caught).
  struct Broadcast {
    Broadcast() = default;
    Broadcast(Broadcast&& other) noexcept;
    Broadcast& operator=(Broadcast&& other) noexcept;
    ~Broadcast();

    UIDRef subjectRef;
    ISubject* heldSubject = nullptr;
    ClassID change;
    ProtocolID protocol;
    LazyNotificationData* data = nullptr;
    // False for a broadcast delivered after the step only, not again after its undo and redo.
    bool repeatOnUndo = true;
  };

  UndoStep();
  ~UndoStep();
  UndoStep(const UndoStep&) = delete;
  UndoStep& operator=(const UndoStep&) = delete;

  bool Touched(const DataBase* db, UID uid, ImplementationID impl) const;
  // The database whose history holds the step: that of the first change.
  DataBase* OwnerDataBase() const;

  PMString name;
  bool undoable = true;
  DataBase* fallbackDb = nullptr;
  std::vector<Change> changes;
  std::vector<Broadcast> broadcasts;
  // Run after the broadcasts are delivered again on undo (true) and redo (false).
  std::vector<std::function<void(bool undo)>> replays;
  // Regular notifications delivered again on undo and redo, before the lazy broadcasts: each
  // subject (once per subject, change and protocol) is told Change(change, protocol).
  struct Update {
    UIDRef subjectRef;
    ClassID change;
    ProtocolID protocol;
  };
  std::vector<Update> updates;
};

}  // namespace hs
