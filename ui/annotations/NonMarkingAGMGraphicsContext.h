#pragma once
// The graphics context of the annotation feedback.

#include "host/tracking/ViewGraphicsContext.h"

/** A context over the layout view's window port that never marks the document: each operation
    goes to the host's standard non-marking context of the view. Made for one feedback run. */
class NonMarkingAGMGraphicsContext final : public hs::IGraphicsContext
{
public:
    explicit NonMarkingAGMGraphicsContext(hs::ILayoutControlData* view) : host_(view, hs::kFalse) {}

    hs::ILayoutControlData* GetView() const override { return host_.GetView(); }
    hs::IGraphicsPort* GetPort() override { return host_.GetPort(); }
    hs::PMMatrix GetContentToWindowMatrix() const override { return host_.GetContentToWindowMatrix(); }
    hs::PMPoint PasteboardToWindow(const hs::PMPoint& point) const override { return host_.PasteboardToWindow(point); }
    hs::PMPoint WindowToPasteboard(const hs::PMPoint& point) const override { return host_.WindowToPasteboard(point); }
    hs::PMRect PasteboardToWindow(const hs::PMRect& rect) const override { return host_.PasteboardToWindow(rect); }
    hs::PMRect GetWindowBounds() const override { return host_.GetWindowBounds(); }
    hs::PMReal GetZoom() const override { return host_.GetZoom(); }
    hs::bool16 IsMarking() const override { return hs::kFalse; }

private:
    hs::ViewGraphicsContext host_;
};
