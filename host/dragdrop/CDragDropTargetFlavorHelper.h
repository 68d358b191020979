#pragma once
// The base of drop-target flavour helpers.

#include "host/dragdrop/IDragDropTargetFlavorHelper.h"
#include "host/framework/CPMUnknown.h"

namespace hs {

// Accepts nothing and drops nothing.
class CDragDropTargetFlavorHelper : public CPMUnknown<IDragDropTargetFlavorHelper> {
public:
  explicit CDragDropTargetFlavorHelper(IPMUnknown* boss) : CPMUnknown(boss) {}

  DragTargetResponse AcceptsDrag(IPMUnknown*, IDragDropController*) override { return DragTargetResponse::WontAccept(); }
  ErrorCode PerformDrop(IPMUnknown*, IDragDropController*, int32) override { return kFailure; }
};

}  // namespace hs
