#pragma once
// The child widgets of a panel.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

class IControlView;

// On a panel's or dialog's boss (0x607). The views answered carry no reference for the caller:
// they live as long as the panel holds them.
class IPanelControlData : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IPANELCONTROLDATA;

  virtual int32 Length() const = 0;
  virtual IControlView* GetWidget(int32 index) const = 0;
  // The widget with that ID among the children, their children and so on, at most `depth` levels
  // down (1: the children only); null when none.
  virtual IControlView* FindWidget(WidgetID id, int32 depth = 9999) const = 0;

  // The host's wiring: appends a child (the panel holds a reference) / drops them all.
  virtual void AddWidget(IControlView* child) = 0;
  virtual void ReleaseAll() = 0;
};

}  // namespace hs
