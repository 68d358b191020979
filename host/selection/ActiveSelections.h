#pragma once
// The active selection of each document and the observers of the active selection.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/selection/SelectionState.h"

namespace hs {

class IObserver;
class IPMUnknown;
struct UndoStep;

namespace selection {

// The abstract selection of the document (created on first use), without a reference; null when
// the database is not an open document or no session runs.
IPMUnknown* SelectionOf(IDataBase* db);
// The abstract selection of the front document, without a reference; null without one.
IPMUnknown* ActiveSelection();

SelectionState GetState(IDataBase* db);
void SetState(IDataBase* db, const SelectionState& state);

// Observers of the active selection (ActiveSelectionObserver), not counted: an observer detaches
// before it goes. Attaching twice attaches once.
void AttachObserver(IObserver* observer);
void DetachObserver(IObserver* observer);

// Called by the selection data when a document's selection changed: the observers hear of it at
// once, or after the outermost command when one runs.
void SelectionChanged(IDataBase* db);
// Called when the front document may have changed (made front, opened or made with a view, closed,
// set by a test): the observers hear of a change, the change to no front document included.
void FrontDocumentMayHaveChanged();
// Called after each delivery of a step's lazy broadcasts (after the outermost command or sequence,
// and after its undo and redo): selected items the step deleted leave their selection; a pending
// selection change is told; a step that changed the selected story or selected items is told as an
// attribute change.
void StepDelivered(const UndoStep& step);

}  // namespace selection
}  // namespace hs
