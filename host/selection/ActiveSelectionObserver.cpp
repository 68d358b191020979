/*
 * Connects an observer to the session's list of selection observers and sorts arriving messages to
 * two handlers by their change ID; other changes are ignored.
 */
#include "host/selection/ActiveSelectionObserver.h"

#include "host/selection/ActiveSelections.h"
#include "host/selection/SelectionIDs.h"

namespace hs {

ActiveSelectionObserver::~ActiveSelectionObserver() {
  // The list holds plain pointers, so an observer left in it would be called after its
  // destruction.
  if (attached_) selection::DetachObserver(this);
}

void ActiveSelectionObserver::Update(ClassID theChange, ISubject*, ProtocolID, void* changedBy) {
  const auto* message = static_cast<const SelectionMessage*>(changedBy);
  if (theChange == kSelectionChangedMessage) OnSelectionChanged(message);
  if (theChange == kSelectionAttributeChangedMessage) OnSelectionAttributeChanged(message);
}

void ActiveSelectionObserver::AutoAttach() {
  selection::AttachObserver(this);
  attached_ = true;
}

void ActiveSelectionObserver::AutoDetach() {
  selection::DetachObserver(this);
  attached_ = false;
}

IPMUnknown* ActiveSelectionObserver::QueryAbstractSelection() const {
  IPMUnknown* selection = selection::ActiveSelection();
  // The query adds a reference that the caller has to release.
  return selection ? selection->QueryInterface(IID_ISELECTIONMANAGER) : nullptr;
}

}  // namespace hs
