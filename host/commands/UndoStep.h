#pragma once
// One step of the undo history.

#include "host/base/HostIDs.h"
#include "host/base/PMString.h"
#include "host/base/UIDRef.h"
#include "host/database/ObjectState.h"
#include "host/database/RecordedEdit.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace hs {

class DataBase;
class ISubject;
class LazyNotificationData;

// What one outermost command or sequence changed, in order, and the lazy broadcasts it made.
// A change record holds the state before the step (and, once undone, the state after it):
// the bytes of an implementation (its ReadWrite, or its snapshot function), or a whole object for
// a creation or deletion; or one edit an implementation recorded itself (kEdit: undone and made
// again by its record, in order with the other changes).
struct UndoStep {
  struct Change {
    enum class Kind { kImplementation, kCreated, kDeleted, kEdit };
    Kind kind;
    DataBase* db;
    UID uid;
    ImplementationID impl;
    bool snapshotFunction = false;
    std::vector<uchar> before;
    std::vector<uchar> after;
    ObjectState object;
    std::shared_ptr<RecordedEdit> edit;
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

  // Whether the step keeps the implementation's whole state (a kImplementation change).
  bool Touched(const DataBase* db, UID uid, ImplementationID impl) const;
  // Appends a change; drops the last one; drops those of a database.
  void Add(Change change);
  Change TakeLast();
  void Forget(const DataBase* db);
  // The database whose history holds the step: that of the first change.
  DataBase* OwnerDataBase() const;
  // Takes the later step's changes, broadcasts, replays and updates in after its own, and its tag.
  void Append(UndoStep&& later);

  PMString name;
  bool undoable = true;
  // A run of steps that one undo takes back together (typing): the step's tag, and the tag of the
  // step it joins when that is still the newest of its history (see CommandProcessor::TagStep).
  std::string tag;
  std::string joins;
  DataBase* fallbackDb = nullptr;
  // In order; changed through Add, TakeLast and Forget, which keep the index of whole states.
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

private:
  using Key = std::tuple<const DataBase*, UID, uint32>;
  // The implementations whose whole state the changes keep, so that Touched does not walk a step
  // of many recorded edits.
  std::set<Key> kept_;
};

}  // namespace hs
