#pragma once
// A widget's view in a host panel or dialog.

#include "host/base/PMRect.h"
#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

// Every widget of a panel or dialog has one. The host builds the widget tree of a panel from its
// resources, sets each view's widget ID, frame and parent, calls WindowChanged on each view (parents
// first) when the panel's window opens and again, with no parent window any more, when it closes.
class IControlView : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_ICONTROLVIEW;

  virtual WidgetID GetWidgetID() const = 0;
  virtual void SetWidgetID(WidgetID id) = 0;
  virtual PMRect GetFrame() const = 0;
  // The frame in the parent's coordinates; the view reports it to its panel (journaled).
  virtual void SetFrame(const PMRect& frame, bool16 invalidate = kTrue) = 0;
  // The size negotiation: the proposed width and height come in, the allowed ones go out.
  virtual void ConstrainSize(PMReal& width, PMReal& height) = 0;
  // The view entered or left a window.
  virtual void WindowChanged() = 0;
  // The first of the view's parents (its panels, then the window) that answers iid, with a
  // reference for the caller; null when none does (the view is in no window).
  virtual IPMUnknown* QueryParentFor(PMIID iid) const = 0;
  virtual bool16 IsVisible(bool16 checkParents = kTrue) const = 0;
  virtual void Show(bool16 visible = kTrue) = 0;

  // The host's wiring: the parent (a panel's boss, or the window boss for a panel's root; null when
  // detached). Not reference-counted.
  virtual IPMUnknown* GetParent() const = 0;
  virtual void SetParent(IPMUnknown* parent) = 0;
};

}  // namespace hs
