// The panel services of the application boss.

#include "host/dialogs/DialogManager.h"
#include "host/framework/CPMUnknown.h"
#include "host/framework/ModuleRegistrations.h"
#include "host/panels/IPaletteServices.h"
#include "host/panels/PaletteManager.h"
#include "host/views/HostUI.h"

namespace hs {

namespace {

// Asks the running host UI for the manager at each call instead of keeping a reference, so a
// HostUI must be running whenever a service method is called.
PaletteManager& Palettes() { return HostUI::Running()->GetPalettes(); }

class PaletteServices final : public CPMUnknown<IPaletteServices> {
public:
  explicit PaletteServices(IPMUnknown* boss) : CPMUnknown(boss) {}

  int32 GetPanelCount() const override { return static_cast<int32>(Palettes().GetPanelNames().size()); }
  std::string GetNthPanelName(int32 index) const override {
    // The bounds check and the read use this one local copy. With three names, indexes 0 to 2 give
    // a name, while -1 and 3 give an empty string.
    const auto names = Palettes().GetPanelNames();
    return index >= 0 && index < static_cast<int32>(names.size()) ? names[index] : std::string();
  }
  int32 OpenPanel(const std::string& name) override { return Palettes().Open(name); }
  bool16 ClosePanel(const std::string& name) override {
    // A panel number of 0 means that no panel of that name is open; Close is then skipped and the
    // result is false. The result tells whether an open panel was found, not how closing it went.
    const int32 panel = Palettes().FindOpen(name);
    if (panel) Palettes().Close(panel);
    return panel != 0;
  }
  int32 GetPaletteOf(const IControlView* view) const override { return Palettes().FindPanelOf(view); }
  uint64 GetPaletteNativeWindow(int32 palette) const override { return Palettes().GetNativeWindow(palette); }
  bool16 SetKeyFocus(WidgetID panelWidget, WidgetID widget) override { return Palettes().SetKeyFocus(panelWidget, widget); }
  int32 RunModalDialog(const std::string& name) override { return HostUI::Running()->GetDialogs().RunModal(name); }
};

}  // namespace

HS_REGISTER_IMPLEMENTATION(PaletteServices, kPaletteServicesImpl);

}  // namespace hs
