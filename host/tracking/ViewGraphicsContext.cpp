/*
 * Ties a layout view to its window port through a TransformPort. The matrix is computed from the
 * view on each request, so no scroll or zoom value is cached here.
 */
#include "host/tracking/ViewGraphicsContext.h"

#include "host/journal/Journal.h"

namespace hs {

ViewGraphicsContext::ViewGraphicsContext(ILayoutControlData* view, bool16 marking)
    : view_(view, IID_ILAYOUTCONTROLDATA), window_(view, IID_IWINDOWPORT), marking_(marking ? kTrue : kFalse) {
  if (window_) port_.emplace(window_->GetPort(marking_), GetContentToWindowMatrix());
  Journal::Write("window", marking_ ? "context marking" : "context non-marking");
}

IGraphicsPort* ViewGraphicsContext::GetPort() {
  if (!port_) return nullptr;
  // The one port is updated in place: a pointer held from an earlier call follows the view again
  // only after the next GetPort.
  port_->SetMatrix(GetContentToWindowMatrix());
  return &*port_;
}

PMMatrix ViewGraphicsContext::GetContentToWindowMatrix() const {
  if (!view_) return PMMatrix();
  const PMPoint scroll = view_->GetScrollOffset();
  const PMPoint origin = view_->GetWindowOrigin();
  PMMatrix matrix = PMMatrix::Translation(-scroll.x, -scroll.y);
  // Both axes take the same zoom, which lets TransformPort scale line widths by the x scale alone.
  matrix.Scale(view_->GetZoom(), view_->GetZoom());
  matrix.Translate(origin.x, origin.y);
  return matrix;
}

PMRect ViewGraphicsContext::GetWindowBounds() const { return window_ ? window_->GetBounds() : PMRect(); }

}  // namespace hs
