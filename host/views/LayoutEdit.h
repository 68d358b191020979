#pragma once
// The Edit menu's work on a document's layout: cut, copy, paste, clear and select all, of the text
// a story's selection holds or of the frames the layout selection holds.

#include "host/base/HostTypes.h"
#include "host/base/PMPoint.h"


namespace hs {

class IDataBase;

enum class EditAction { kCut, kCopy, kPaste, kClear, kSelectAll };

// With a text selection (the text tool's), the actions work on its text: Copy and Cut put the
// selected text on the host's clipboard as plain text (anchors of inline frames, tables and notes
// and the invisible markers left out), Paste replaces the selection by the clipboard's text (taking
// the attributes at the caret), Clear deletes the selection, Select All selects the whole text the
// caret stands in (the story's, or its cell's). With a layout selection (or none), they work on
// frames: Copy and Cut copy the selected frames to the session's page-item scrap, Paste puts copies
// of the scrap's frames on the view's spread, centred on the centre of what the view shows, and
// selects them; Clear (and Cut after its copy) deletes the selected frames; Select All selects every
// frame of the spread. Whatever was copied last is what Paste pastes: text only into a text
// selection, frames only outside one. Each action that changes the document is one undo step
// ("Cut", "Paste", "Delete", "Typing" for text). Journaled ("edit": "copy 2 frames", "paste 12
// characters"). Main thread only.
class LayoutEdit {
public:
  // Whether the action has something to work on in the document now.
  static bool Can(IDataBase* db, EditAction action);
  // Runs the action on the document shown at `spread`; `centre` is the spread point at the centre
  // of what the view shows (where pasted frames go). False when it did nothing.
  static bool Run(IDataBase* db, UID spread, const PMPoint& centre, EditAction action);
};

}  // namespace hs
