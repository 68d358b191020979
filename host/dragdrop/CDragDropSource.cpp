/*
 * Builds the default drag outline by moving the view's frame to the origin: left 10, right 110
 * becomes 0 to 100.
 */
#include "host/dragdrop/CDragDropSource.h"

#include "host/objects/InterfacePtr.h"
#include "host/panels/IControlView.h"

namespace hs {

SysRgn CDragDropSource::DoMakeDragOutlineRegion(const DragStart&) {
  InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
  if (!view) return nullptr;
  const PMRect frame = view->GetFrame();
  return NewRectRegion(PMRect{0, 0, frame.Width(), frame.Height()});
}

}  // namespace hs
