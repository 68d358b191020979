#include "host/commands/UndoStep.h"

#include "host/notify/ISubject.h"
#include "host/notify/LazyNotificationData.h"
#include "host/runtime/PlugInCall.h"

#include <algorithm>
#include <utility>

namespace hs {

UndoStep::Broadcast::Broadcast(Broadcast&& other) noexcept
    : subjectRef(other.subjectRef),
      heldSubject(std::exchange(other.heldSubject, nullptr)),
      change(other.change),
      protocol(other.protocol),
      data(std::exchange(other.data, nullptr)),
      repeatOnUndo(other.repeatOnUndo) {}

UndoStep::Broadcast& UndoStep::Broadcast::operator=(Broadcast&& other) noexcept {
  if (this != &other) {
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
  return std::any_of(changes.begin(), changes.end(), [&](const Change& c) {
    return c.kind == Change::Kind::kImplementation && c.db == db && c.uid == uid && c.impl == impl;
  });
}

DataBase* UndoStep::OwnerDataBase() const { return changes.empty() ? fallbackDb : changes.front().db; }

}  // namespace hs
