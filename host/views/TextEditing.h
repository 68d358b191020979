#pragma once
// Edits of a story's text as the layout view's keys and the Edit menu make them: one undo step each,
// typing joined into runs, the selection following undo and redo.

#include "host/base/HostTypes.h"
#include "host/selection/SelectionState.h"

#include <string>

namespace hs {

class IDataBase;

namespace text_editing {

// Replaces the range of the story the text selection `before` is in by the text (empty: deletes the
// range) through the story's text commands, in one undo step named `name`, and puts the caret after
// the new text. Undone, the step gives the selection `before` back; redone, the caret after the
// text. A typed step (`typing`; named "Typing") continues the run typed before it when `before` is
// the caret that run left: one undo takes back the whole run (the characters typed, and those
// deleted with BackSpace and Delete, since the caret was last put elsewhere). False when the story
// took no change.
bool ReplaceRange(IDataBase* db, const SelectionState& before, int32 start, int32 length, const std::wstring& text,
                  const char* name, bool typing = false);

}  // namespace text_editing
}  // namespace hs
