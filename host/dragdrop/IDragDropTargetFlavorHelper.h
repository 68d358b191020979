#pragma once
// A helper that lets page items accept drags of its flavours.

#include "host/dragdrop/DropIDs.h"
#include "host/objects/IPMUnknown.h"

namespace hs {

class IDragDropController;

// A target's answer to a drag: won't accept, or accept with the flavour it takes and the host's
// four further response fields.
struct DragTargetResponse {
  bool accepts = false;
  uint32 flavor = 0;
  int32 fields[4] = {0, 0, 0, 0};

  static DragTargetResponse WontAccept() { return {}; }
  static DragTargetResponse Accept(uint32 flavor) { return {true, flavor, {1, 0, 0, 0}}; }
};

class IDragDropTargetFlavorHelper : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IDRAGDROPTARGETFLAVORHELPER;

  // The target is the page item under the drop point; the drag data is the drag's controller.
  virtual DragTargetResponse AcceptsDrag(IPMUnknown* target, IDragDropController* dragData) = 0;
  // 0 when dropped, 1 on failure (and for any action but kDropAction).
  virtual ErrorCode PerformDrop(IPMUnknown* target, IDragDropController* controller, int32 action) = 0;
};

}  // namespace hs
