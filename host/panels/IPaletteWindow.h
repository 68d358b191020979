#pragma once
// The host object of an open panel's window.

#include "host/objects/IPMUnknown.h"
#include "host/views/ViewIDs.h"

namespace hs {

// On the window boss of an open palette or dialog, under the parent-window interface (0x112) that
// control views find with QueryParentFor, and under IID_IWINDOWDATA.
class IPaletteWindow : public IPMUnknown {
public:
  static constexpr PMIID kDefaultIID = IID_IWINDOWDATA;

  // The open panel (PaletteManager::PanelId); 0 once it closed.
  virtual int32 GetPanel() const = 0;
  virtual void SetPanel(int32 panel) = 0;
};

}  // namespace hs
