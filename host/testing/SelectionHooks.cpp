/*
 * Changes selection state without user input: page items are written straight into the state of
 * their database, while text goes through the selection suite of the story's database.
 */
#include "host/testing/SelectionHooks.h"

#include "host/documents/DocumentManager.h"
#include "host/objects/InterfacePtr.h"
#include "host/runtime/Host.h"
#include "host/selection/ActiveSelections.h"
#include "host/selection/ITextSelectionSuite.h"

namespace hs {

void SetLayoutSelection(const UIDList& items) { selection::SetState(items.GetDataBase(), SelectionState::Layout(items.GetUIDs())); }

bool SetTextSelection(const UIDRef& story, int32 start, int32 end) {
  InterfacePtr<ITextSelectionSuite> suite(selection::SelectionOf(story.GetDataBase()), IID_ITEXTSELECTIONSUITE);
  // A missing suite gives false, just like a refused range.
  return suite && suite->SetTextSelection(story, start, end) == kSuccess;
}

// Call only while a host exists.
void SetFrontDocument(const UIDRef& document) { Host::Get()->GetDocuments().MakeFront(document); }

}  // namespace hs
