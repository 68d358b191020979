#pragma once
// What an owned item keeps of its story thread while its anchor is removed, copied or moved.

#include "host/objects/IPMUnknown.h"
#include "host/objects/InterfacePtr.h"
#include "host/text/StoryThreadIDs.h"

#include <vector>

namespace hs {

class ICommand;
class PasteDataXRefContext;

// 0x296, made by an owned item for the text that anchors it. Error codes: 0 success, 1 failure,
// others passed on from the host. The host stand-in deletes, copies and moves owned items itself
// and never calls it; it is declared for the owned items that implement it.
class ITextModelMemento : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ITEXTMODELMEMENTO;

  // The owned item the memento belongs to.
  virtual UID GetOwnedItemUID() const = 0;
  // Removes the item's thread from the story and appends the command that deletes the item.
  virtual ErrorCode RemoveAndDelete(std::vector<InterfacePtr<ICommand>>& commands) = 0;
  // Removes the item's thread, keeping its text for Restore.
  virtual ErrorCode RemoveKeeping() = 0;
  // Copies the thread's text (for a paste elsewhere).
  virtual ErrorCode Copy() = 0;
  // Moves what it keeps to the context's database (copying the item there when it was copied).
  virtual ErrorCode Transfer(PasteDataXRefContext& context) = 0;
  // Puts the kept text back as the item's thread.
  virtual ErrorCode Restore() = 0;
};

}  // namespace hs
