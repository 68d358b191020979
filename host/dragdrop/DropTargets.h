#pragma once
// The drop side of a drag: the page items under the drop point and the helpers that take it.

#include "host/base/PMPoint.h"
#include "host/objects/InterfacePtr.h"

namespace hs {

class IDragDropController;

// Holds the drag that StartDrag began until it is dropped (or the session closes).
class DropTargets {
public:
  DropTargets();
  ~DropTargets();
  DropTargets(const DropTargets&) = delete;
  DropTargets& operator=(const DropTargets&) = delete;

  void SetDrag(IDragDropController* controller);
  void Clear();

  // Test API: drops the current drag at a pasteboard point of the front view's current spread.
  // The targets are the page items whose bounds hold the point, topmost first; each is offered to
  // every provider of the drop-target helper service in registration order; the first that
  // accepts gets PerformDrop(target, controller, 2). Journaled ("drop"): each answer and the
  // result. True when a helper accepted and its drop answered 0; the drag ends either way.
  static bool DropAt(const PMPoint& pasteboardPoint);

private:
  bool Drop(const PMPoint& pasteboardPoint);
  InterfacePtr<IDragDropController> drag_;
};

}  // namespace hs
