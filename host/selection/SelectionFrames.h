#pragma once
// The frames that hold a text selection (host-internal).

#include "host/base/UIDList.h"

namespace hs {

class ITextTarget;

namespace selection {

// Replaces the list's contents by the graphic frames whose text frames show a part of the target's
// range (for a caret: the frame the caret is in), in thread order, each once; the list is set to
// the story's database. Empty without a valid text target.
void CollectSelectionFrames(const ITextTarget* target, UIDList* frames);

}  // namespace selection
}  // namespace hs
