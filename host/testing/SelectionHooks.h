#pragma once
// Test hooks that select as the user would: page items, text, the front document.

#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"

namespace hs {

// Replaces the selection of the list's document by the items, in order (an empty list deselects).
void SetLayoutSelection(const UIDList& items);
// Replaces the selection of the story's document by [start, end) of the story; start == end is a
// caret. False (nothing changed) for a deleted story or a range outside its text.
bool SetTextSelection(const UIDRef& story, int32 start, int32 end);
// Brings the open document to front, as clicking its window would.
void SetFrontDocument(const UIDRef& document);

}  // namespace hs
