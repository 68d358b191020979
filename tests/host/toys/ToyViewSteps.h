#pragma once
// Steps the toy control views share: a panel view that passes size questions to its first child,
// and the walk from a view to its palette's attach window.

#include "host/native/NativeWindows.h"
#include "host/objects/InterfacePtr.h"
#include "host/panels/IPaletteServices.h"
#include "host/panels/IPanelControlData.h"
#include "host/panels/PalettePanelView.h"
#include "host/session/IApplication.h"
#include "host/session/ISession.h"

namespace toy {

class FirstChildPanelView : public hs::PalettePanelView {
public:
  explicit FirstChildPanelView(hs::IPMUnknown* boss) : PalettePanelView(boss) {}

  void ConstrainSize(hs::PMReal& width, hs::PMReal& height) override {
    hs::InterfacePtr<hs::IPanelControlData> children(this, hs::IID_IPANELCONTROLDATA);
    if (children && children->Length() > 0) children->GetWidget(0)->ConstrainSize(width, height);
  }
};

// The native window of the palette that holds the view (0 without one), and its attach window:
// the first child's next sibling (0 without one).
struct PaletteWindows {
  hs::uint64 palette = 0;
  hs::uint64 attach = 0;
};

inline PaletteWindows FindPaletteWindows(const hs::IControlView* view) {
  PaletteWindows windows;
  hs::InterfacePtr<hs::IApplication> application(hs::GetExecutionContextSession()->QueryApplication());
  hs::InterfacePtr<hs::IPaletteServices> services(application, hs::IID_IPALETTESERVICES);
  windows.palette = services ? services->GetPaletteNativeWindow(services->GetPaletteOf(view)) : 0;
  const hs::uint64 first = windows.palette ? hs::NativeFirstChild(windows.palette) : 0;
  windows.attach = first ? hs::NativeNextSibling(first) : 0;
  return windows;
}

}  // namespace toy
