#pragma once
// The host's drag-and-drop controller.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

class IDataExchangeHandler;

// Handed to a drag source while it adds its content. Everything the source adds is journaled
// ("drag").
class IDragDropController : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDRAGDROPCONTROLLER;

  // A new handler of the class a loaded module registered for the flavour (the caller releases
  // it); null when none did.
  virtual IDataExchangeHandler* QueryHandler(uint32 flavor) = 0;
  // The handler whose content the drag carries (the controller holds it).
  virtual void SetSourceHandler(IDataExchangeHandler* handler) = 0;
  // Drag item number n (1 for the first); returns the item's reference for AddFlavor.
  virtual uint32 AddDragItem(int32 itemNumber) = 0;
  virtual void AddFlavor(uint32 flavor, uint32 itemReference) = 0;

  // The drop side: whether the drag offers the flavour; internalising the drag's data for a
  // flavour (0 when the drag offers it with a source handler, else 1), after which the target
  // handler is the one holding that data (within the host, the source's own); the target handler
  // with a reference for the caller, null before a successful internalise.
  virtual bool16 HasFlavor(uint32 flavor) const = 0;
  virtual ErrorCode InternalizeDragData(uint32 flavor) = 0;
  virtual IDataExchangeHandler* QueryTargetHandler() = 0;
};

}  // namespace hs
