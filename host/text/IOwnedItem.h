#pragma once
// An object anchored in a story's text that looks after itself when its anchor is removed or copied.

#include "host/objects/IPMUnknown.h"
#include "host/text/StoryThreadIDs.h"

namespace hs {

class ICommand;
class ITextModel;
class ITextModelMemento;

// 0x282, on an owned item's object (a hidden text). The host calls it when text holding the
// item's anchor is deleted, taken out, copied or pasted (see COwnedItem for the base the plug-ins
// derive from):
// - delete: the item's memento removes what it keeps in the story and appends its delete command
//   (RemoveAndDelete); an item without memento gives its delete command here. The host removes
//   the anchor, then processes the commands inside the running command (one undo step).
// - take out: the memento copies (Copy), then removes keeping (RemoveKeeping); copy: Copy.
//   The paste data holds the memento.
// - paste: the memento is moved to the paste's place (Transfer; for a first paste of taken-out
//   text into its own database the object itself is anchored again instead), the host anchors the
//   item the context names, then asks the memento to put its text back (Restore). A memento
//   serves one paste: later pastes of the same paste data copy the item the host's own way.
// An item with neither memento nor delete command is deleted by the host with its objects.
class IOwnedItem : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IOWNEDITEM;

  // The anchor's index in the story's text; -1 when the story does not record the item.
  virtual int32 GetTextIndex() const = 0;
  // The story that anchors the item; kInvalidUID for none.
  virtual UID GetTextModelUID() const = 0;
  // That story's text model (the caller releases it); null for none.
  virtual ITextModel* QueryTextModel() const = 0;
  // Host: links the item to the story that now anchors it.
  virtual void SetTextModelUID(UID story) = 0;

  // A new, unprocessed command that deletes the item (the caller releases it); null when the
  // host is to delete the object itself.
  virtual ICommand* CreateDeleteCommand() = 0;
  // A new memento for the text that anchors the item (the caller releases it); null for none.
  virtual ITextModelMemento* CreateMemento() = 0;
  // How many characters the anchor occupies.
  virtual int32 GetAnchorLength() const = 0;
};

}  // namespace hs
