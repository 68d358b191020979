#pragma once
// The drop side of a drag: the page items under the drop point and the helpers that take it.

#include "host/base/HostTypes.h"
#include "host/base/PMPoint.h"
#include "host/base/UIDRef.h"
#include "host/objects/InterfacePtr.h"

#include <functional>
#include <map>
#include <optional>

namespace hs {

class IDragDropController;
class ILayoutControlData;

// Holds the drag that StartDrag began until it is dropped (or the session closes), and the windows
// on the screen that take drops (the layout views' windows).
class DropTargets {
public:
  // A window that takes drops, told in its own window pixels where a drag passes and where it is
  // released.
  struct Site {
    // Released over the window point: true when a target took the drop.
    std::function<bool(const PMPoint& windowPoint)> drop;
    // The drag is over the window point; nullopt: it left the window.
    std::function<void(const std::optional<PMPoint>& windowPoint)> hover;
  };

  DropTargets();
  ~DropTargets();
  DropTargets(const DropTargets&) = delete;
  DropTargets& operator=(const DropTargets&) = delete;

  void SetDrag(IDragDropController* controller);
  void Clear();
  bool HasDrag() const { return drag_ != nullptr; }

  // The window takes drops until RemoveSite (or its destruction, which must remove it first).
  void AddSite(uint64 window, Site site);
  void RemoveSite(uint64 window);

  // The pointer of the current drag is at the screen point: the site under it (the deepest window
  // there or one of its ancestors) hears where, the site it left hears that it left.
  void TrackAt(int32 screenX, int32 screenY);
  // The current drag is released at the screen point: the site under it takes it (its drop is
  // called with the window point); the drag ends either way. Journaled ("drop"): where, and the
  // window or that no site is there. True when the site's drop answered true.
  bool DropAtScreen(int32 screenX, int32 screenY);

  // Drops the current drag at a pasteboard point of the view's current spread. The targets are
  // the page items whose bounds hold the point, topmost first; each is offered to every provider
  // of the drop-target helper service in registration order; the first that accepts gets
  // PerformDrop(target, controller, 2). Journaled ("drop"): each answer and the result. True when
  // a helper accepted and its drop answered 0; the drag ends either way.
  bool DropInView(ILayoutControlData* view, const PMPoint& pasteboardPoint);
  // The page item that would take the current drag at the pasteboard point of the view's current
  // spread (the first target a helper accepts it on), without dropping; kInvalidUID for none.
  UID TargetAt(ILayoutControlData* view, const PMPoint& pasteboardPoint);

  // Test API: drops the current drag at a pasteboard point of the front view's current spread
  // (DropInView on the front view).
  static bool DropAt(const PMPoint& pasteboardPoint);

private:
  bool Drop(const PMPoint& pasteboardPoint);
  // The site whose window is the deepest window at the screen point or one of its ancestors; 0
  // for none. The window point comes back in that window's pixels.
  uint64 SiteAt(int32 screenX, int32 screenY, PMPoint& windowPoint);

  InterfacePtr<IDragDropController> drag_;
  std::map<uint64, Site> sites_;
  uint64 hovered_ = 0;
};

}  // namespace hs
