#pragma once
// The base of control views.

#include "host/framework/CPMUnknown.h"
#include "host/panels/IControlView.h"

namespace hs {

// The host's control view: keeps the widget ID, frame, visibility and parent; reports each new
// frame to its panel (journaled "panel": "frame <widget> (l, t, r, b)"). Its size negotiation
// allows any size and its WindowChanged does nothing; plug-in views override them.
class DVControlView : public CPMUnknown<IControlView> {
public:
  explicit DVControlView(IPMUnknown* boss) : CPMUnknown(boss) {}

  WidgetID GetWidgetID() const override { return widgetId_; }
  void SetWidgetID(WidgetID id) override { widgetId_ = id; }
  PMRect GetFrame() const override { return frame_; }
  void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) override;
  void ConstrainSize(PMReal& width, PMReal& height) override {}
  void WindowChanged() override {}
  IPMUnknown* QueryParentFor(PMIID iid) const override;
  bool16 IsVisible(bool16 checkParents = kTrue) const override;
  void Show(bool16 visible = kTrue) override { visible_ = visible; }
  IPMUnknown* GetParent() const override { return parent_; }
  void SetParent(IPMUnknown* parent) override { parent_ = parent; }

private:
  WidgetID widgetId_;
  PMRect frame_;
  bool16 visible_ = kTrue;
  IPMUnknown* parent_ = nullptr;
};

}  // namespace hs
