#pragma once
// The host's standard graphics context of a layout view.

#include "host/objects/InterfacePtr.h"
#include "host/tracking/IGraphicsContext.h"
#include "host/tracking/IWindowPort.h"
#include "host/tracking/TransformPort.h"
#include "host/views/ILayoutControlData.h"

#include <optional>

namespace hs {

// Follows the view's scroll offset, zoom and window origin as they change. Making one is
// journaled ("window": "context marking" or "context non-marking"). GetPort is null when the view
// has no window port.
class ViewGraphicsContext final : public IGraphicsContext {
public:
  ViewGraphicsContext(ILayoutControlData* view, bool16 marking);

  ILayoutControlData* GetView() const override { return view_.get(); }
  IGraphicsPort* GetPort() override;
  PMMatrix GetContentToWindowMatrix() const override;
  PMPoint PasteboardToWindow(const PMPoint& point) const override {
    return GetContentToWindowMatrix().Transform(point);
  }
  PMPoint WindowToPasteboard(const PMPoint& point) const override {
    return GetContentToWindowMatrix().Inverse().Transform(point);
  }
  PMRect PasteboardToWindow(const PMRect& rect) const override { return GetContentToWindowMatrix().Transform(rect); }
  PMRect GetWindowBounds() const override;
  PMReal GetZoom() const override { return view_ ? view_->GetZoom() : PMReal(1); }
  bool16 IsMarking() const override { return marking_; }

private:
  InterfacePtr<ILayoutControlData> view_;
  InterfacePtr<IWindowPort> window_;
  bool16 marking_;
  std::optional<TransformPort> port_;
};

}  // namespace hs
