#pragma once
// A graphics context: drawing into a layout view's window.

#include "host/base/PMRect.h"
#include "host/geometry/PMMatrix.h"

namespace hs {

class IGraphicsPort;
class ILayoutControlData;

// Made for one drawing step and dropped after it. Its port takes pasteboard coordinates and
// draws into the view's window port through the content-to-window matrix (the view's scroll
// offset, zoom and window origin). A marking context's drawing becomes the view's content; a
// non-marking one's is feedback only and never marks the view or the document.
class IGraphicsContext {
public:
  virtual ~IGraphicsContext() = default;

  virtual ILayoutControlData* GetView() const = 0;
  virtual IGraphicsPort* GetPort() = 0;
  virtual PMMatrix GetContentToWindowMatrix() const = 0;
  virtual PMPoint PasteboardToWindow(const PMPoint& point) const = 0;
  virtual PMPoint WindowToPasteboard(const PMPoint& point) const = 0;
  virtual PMRect PasteboardToWindow(const PMRect& rect) const = 0;
  // The view's area in window coordinates.
  virtual PMRect GetWindowBounds() const = 0;
  // Window pixels per pasteboard point.
  virtual PMReal GetZoom() const = 0;
  virtual bool16 IsMarking() const = 0;
};

}  // namespace hs
