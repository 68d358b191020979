#pragma once
// The base of palette panel views.

#include "host/panels/DVControlView.h"

namespace hs {

// The view of a panel that holds child widgets (its boss also answers the panel control data
// 0x607). Its size negotiation allows any size; plug-in panels override it.
class PalettePanelView : public DVControlView {
public:
  explicit PalettePanelView(IPMUnknown* boss) : DVControlView(boss) {}
};

}  // namespace hs
