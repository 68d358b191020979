/*
 * Keeps the ordered record of one undo step and owns its lazy broadcasts. Whole-state changes
 * enter the index kept_ through Add and leave it through TakeLast and Forget, so Touched is a set
 * lookup. Append folds a later step into this one through the same Add, which keeps list and index
 * in line.
 */
#include "host/commands/UndoStep.h"

#include "host/notify/ISubject.h"
#include "host/notify/LazyNotificationData.h"
#include "host/journal/PlugInCall.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace hs {

// Both owning pointers are nulled in the source, so its destructor neither releases the subject
// nor deletes the data a second time.
UndoStep::Broadcast::Broadcast(Broadcast&& other) noexcept
    : subjectRef(other.subjectRef),
      heldSubject(std::exchange(other.heldSubject, nullptr)),
      change(other.change),
      protocol(other.protocol),
      data(std::exchange(other.data, nullptr)),
      repeatOnUndo(other.repeatOnUndo) {}

UndoStep::Broadcast& UndoStep::Broadcast::operator=(Broadcast&& other) noexcept {
  if (this != &other) {
    // Takes over the old contents; its destructor lets go of them at the end of this block, once
    // the new values are in place.
    Broadcast gone(std::move(*this));
    subjectRef = other.subjectRef;
    heldSubject = std::exchange(other.heldSubject, nullptr);
    change = other.change;
    protocol = other.protocol;
    data = std::exchange(other.data, nullptr);
    repeatOnUndo = other.repeatOnUndo;
  }
  return *this;
}

UndoStep::Broadcast::~Broadcast() {
  if (heldSubject) heldSubject->Release();
  if (LazyNotificationData* gone = std::exchange(data, nullptr))
    CallPlugIn("~LazyNotificationData", [gone] { delete gone; });
}

UndoStep::UndoStep() = default;

UndoStep::~UndoStep() = default;

bool UndoStep::Touched(const DataBase* db, UID uid, ImplementationID impl) const {
  return kept_.count(Key{db, uid, impl.Get()}) != 0;
}

void UndoStep::Add(Change change) {
  if (change.kind == Change::Kind::kImplementation) kept_.insert(Key{change.db, change.uid, change.impl.Get()});
  changes.push_back(std::move(change));
}

UndoStep::Change UndoStep::TakeLast() {
  // The caller must make sure there is a change left: back() on an empty vector is undefined.
  Change change = std::move(changes.back());
  changes.pop_back();
  if (change.kind == Change::Kind::kImplementation) kept_.erase(Key{change.db, change.uid, change.impl.Get()});
  return change;
}

void UndoStep::Forget(const DataBase* db) {
  std::erase_if(changes, [db](const Change& c) { return c.db == db; });
  std::erase_if(kept_, [db](const Key& key) { return std::get<0>(key) == db; });
}

void UndoStep::Append(UndoStep&& later) {
  for (Change& change : later.changes) Add(std::move(change));
  later.changes.clear();
  std::move(later.broadcasts.begin(), later.broadcasts.end(), std::back_inserter(broadcasts));
  later.broadcasts.clear();
  std::move(later.replays.begin(), later.replays.end(), std::back_inserter(replays));
  later.replays.clear();
  // An update both steps hold is kept once, so its subject is not told the same thing twice.
  for (const Update& update : later.updates) {
    const bool known = std::any_of(updates.begin(), updates.end(), [&](const Update& u) {
      return u.subjectRef == update.subjectRef && u.change == update.change && u.protocol == update.protocol;
    });
    if (!known) updates.push_back(update);
  }
  tag = std::move(later.tag);
}

// Forget can change the answer: once the first database's changes are gone, the next remaining
// change decides.
DataBase* UndoStep::OwnerDataBase() const { return changes.empty() ? fallbackDb : changes.front().db; }

}  // namespace hs
