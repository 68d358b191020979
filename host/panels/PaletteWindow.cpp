// The window object of an open panel.

#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/panels/IPaletteWindow.h"

namespace hs {

namespace {

class PaletteWindow final : public CPMUnknown<IPaletteWindow> {
public:
  explicit PaletteWindow(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetPanel() const override { return panel_; }
  void SetPanel(int32 panel) override { panel_ = panel; }

private:
  // Stays 0 until SetPanel is called, the number PaletteServices::ClosePanel treats as no panel.
  // SetPanel stores any number without checking that such a panel exists.
  int32 panel_ = 0;
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PaletteWindow, kWindowDataImpl);

}  // namespace hs
